// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology what the widgets of this folder are (the grid,
// the status bars, the spin edits, the combo box, every line edit, link
// labels). Call once after the QApplication exists. Installing costs
// nothing: Qt asks the factory for an interface only while assistive
// technology is listening.
#pragma once

void InstallAccessibleInterfaces();
