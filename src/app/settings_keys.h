// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Section names of config.ini and the list files, shared by their readers and writers.

#include <QStringView>

namespace SettingsKeys {

inline constexpr QStringView DataAcquisition = u"Data_Acquisition";
inline constexpr QStringView Options = u"Options";
inline constexpr QStringView Chart = u"Chart";
inline constexpr QStringView DisplayHex = u"Display_HEX";

// [Options] key of ProgramSettings::ReconnectOnReturn.
inline constexpr QStringView ReconnectOnReturnKey = u"ReconnectOnReturn";

// A combo box item index as read from a file: -1 (no item) when outside the list.
inline int ItemIndex(int index, int itemCount) {
    return index >= 0 && index < itemCount ? index : -1;
}

} // namespace SettingsKeys
