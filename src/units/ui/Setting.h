#pragma once
// A window setting declared once with its type, section, key and default:
//   const TSetting<int> MainTab{"Settings", "MainTab", 0};
//   int tab = MainTab.Read();  MainTab.Write(2);
#include <string>
#include <type_traits>

#include "services/Settings.h"

template <class T> struct TSetting {
    const char *Section;
    const char *Key;
    T Default;

    T Read(const TSettingsStore &store = TSettingsStore::Program()) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return store.ReadBool(Section, Key, Default);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(store.ReadInteger(Section, Key, Default));
        else
            return store.ReadString(Section, Key, Default);
    }
    void Write(const T &value, TSettingsStore &store = TSettingsStore::Program()) const
    {
        if constexpr (std::is_same_v<T, bool>)
            store.WriteBool(Section, Key, value);
        else if constexpr (std::is_integral_v<T>)
            store.WriteInteger(Section, Key, value);
        else
            store.WriteString(Section, Key, value);
    }
};
