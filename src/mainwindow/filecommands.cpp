/*
 * Gives the four file-button click handlers of the window empty bodies.
 */
#include "mainwindow/Unit1.h"

void TfrmMain::btReadFromFileClick(QObject*) {}

void TfrmMain::btReReadFromFileClick(QObject*) {}

void TfrmMain::btSaveToFileClick(QObject*) {}

void TfrmMain::btReWriteFileClick(QObject*) {}
