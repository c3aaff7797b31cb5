// Parameter values from the settings file.
#ifndef PELORIN_FRAME_PARAM_SETTINGS_H
#define PELORIN_FRAME_PARAM_SETTINGS_H

namespace pelorin {

// Resets the master blocks of all channels to the defaults.
void ResetMasterParams();

// Writes every in-range parameter value of the settings file into the master
// blocks of all channels; values out of range keep the default.
void ApplyParamSettings(const char* settingsPath);

}  // namespace pelorin

#endif
