#pragma once
// Wraps records for the JSON record serialiser in the {"Items": ...} shape
// every saved station record uses: {"Items": {"unlockMoney": 350, ...}}.
//
// Reading into an existing record is the form stations use: a damaged text
// leaves the record as it was (logged once by the serialiser), so a station
// keeps its starting values rather than a half-read state.

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/json_record.h"

namespace TAVRIN {

class JsonHelper {
public:
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return engine::ToJson(Wrapper<T>{value}, prettyPrint);
    }
    // True when `text` held an {"Items": record}; otherwise `into` is unchanged.
    template <class T>
    static bool FromJson(std::string_view text, T& into) {
        Wrapper<T> w{into};
        if (!engine::FromJson(text, w)) return false;
        into = w.Items;
        return true;
    }
    template <class T>
    static T FromJson(std::string_view text) {
        T value{};
        FromJson(text, value);
        return value;
    }

    template <class T>
    static std::string ToJsonArray(const std::vector<T>& items, bool prettyPrint = false) {
        return engine::ToJson(Wrapper<std::vector<T>>{items}, prettyPrint);
    }
    template <class T>
    static std::vector<T> FromJsonArray(std::string_view text) {
        Wrapper<std::vector<T>> w{};
        engine::FromJson(text, w);
        return w.Items;
    }

private:
    template <class T>
    struct Wrapper {
        static constexpr std::string_view kTypeName = "saved {\"Items\": ...} record";
        T Items;
        template <class F>
        static void DeclareFields(F& f) {
            f.Field("Items", &Wrapper::Items);
        }
    };
};

}  // namespace TAVRIN
