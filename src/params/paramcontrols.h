// SPDX-License-Identifier: GPL-3.0-or-later
// What the parameter controls hold, as a plain value: the window maps its
// widgets to it and back, the CLI uses it directly (params/paramblock.h).
#pragma once

#include <string>

// Each field as its control holds it; kSettings (params/settingstable.h)
// gives its bytes, range and coding. The texts are the controls' own, so they
// may stand outside the range while being edited.
struct ParamControls {
  int TableIndex = -1;                  // control table, index into kTableNames; -1 none
  std::string SubThrottleDiap = "0";    // throttle travel for closing
  std::string AddThrottleDiap = "0";    // throttle travel for opening
  std::string SpeedUserDefined = "25";  // user speed, km/h
  std::string ThrottleShftCorr = "0";   // user throttle correction, %
  bool AproxOnOff = false;              // phase approximation on
  std::string ICPBaseSet = "10";        // measurement base, intervals of 10 ms
  std::string SS = "6,00";              // speed-sensor pulses per metre, with the locale's separator
};
