// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/systemerror.h"

#include <system_error>

std::string SystemErrorText(int error) { return std::generic_category().message(error); }
