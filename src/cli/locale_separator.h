// The codec's decimal separator on this machine, taken as the window takes
// it: the first character of the system locale's decimal point, which Qt
// reads from LC_ALL, LC_NUMERIC or LANG. ',' or '.'.
#pragma once

char LocaleDecimalSeparator();
