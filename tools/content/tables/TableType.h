#pragma once
// One entry of the registry of table types: how the JSON source of a row class becomes the payload
// of its table file.
#include <functional>
#include <string>
#include <string_view>

#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "src/records/rows/ItemArray.h"
#include "tools/content/tables/TableSet.h"

namespace tumbleroo::content {

struct TableType {
    std::string Name;  // the row class, which names the source <Name>.json and the file <Name>.bytes
    // Reads the source (an array of rows with member names) into the encoded ItemArray; on failure
    // error names the row index and member path ("row 3: StrengthenPrice.MoneyNum: expected an integer").
    std::function<bool(std::string_view json, std::string& payload, std::string& error)> Encode;
    // Decodes an encoded payload into set's table of this row class, for the cross-table checks.
    std::function<void(std::string_view payload, const std::string& file, TableSet& set)> Collect;
};

template <class T>
TableType MakeTableType() {
    TableType type;
    type.Name = std::string(engine::proto::detail::ShortTypeName<T>());
    type.Encode = [](std::string_view text, std::string& payload, std::string& error) {
        engine::proto::json::Document doc;
        if (!doc.Parse(text, error)) return false;
        engine::proto::json::Value root = doc.Root();
        if (!root.IsArray()) {
            error = "expected an array of rows";
            return false;
        }
        game::TableItemArray<T> rows;
        rows.Items.resize(root.Size());
        for (std::size_t i = 0; i < root.Size(); ++i) {
            std::string why;
            if (!engine::proto::FromJsonValue(root.At(i), rows.Items[i], why)) {
                error = "row " + std::to_string(i) + ": " + why;
                return false;
            }
        }
        payload = engine::proto::Encode(rows);
        return true;
    };
    type.Collect = [](std::string_view payload, const std::string& file, TableSet& set) {
        game::TableItemArray<T> rows;
        (void)engine::proto::Decode(payload, rows);  // our own encoding of a moment ago
        set.Get<T>() = TableRows<T>{true, file, std::move(rows.Items)};
    };
    return type;
}

// Every table the game reads, one line per row class (TableTypes.cpp).
const std::vector<TableType>& TableTypes();

}  // namespace tumbleroo::content
