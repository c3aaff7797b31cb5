/*
 * Turns the template table into list records, all in Shift-JIS. For each template it first
 * converts every slot's context and cut marker, then adds each pattern twice, once as written and
 * once with "。" appended. Each record carries the template number in both number fields, along
 * with the same slot list. The first conversion or pattern check that fails stops the whole run
 * with a message naming the template.
 */
#include "list_records.h"

#include <optional>

#include "text_encoding.h"

namespace pelorin::npmbuild {
namespace {

// A pattern in Shift-JIS: double-byte characters and the open slot "*".
std::optional<std::string> Pattern(const std::string& utf8) {
    std::optional<std::string> sjis = cli::Utf8ToCp932(utf8);
    if (!sjis) return std::nullopt;
    for (std::size_t i = 0; i < sjis->size();) {
        const auto lead = static_cast<unsigned char>((*sjis)[i]);
        if (lead == '*') {
            ++i;
        } else if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return sjis;
}

}  // namespace

bool ListRecords(const std::vector<TemplateSpec>& table, std::vector<ListRecord>* out, std::string* error) {
    // The output is cleared first, so after a failure it holds only the records built before the
    // failing template.
    out->clear();
    for (const TemplateSpec& phrase : table) {
        std::vector<ListSlot> slots;
        for (const SlotSpec& s : phrase.slots) {
            std::optional<std::string> context = cli::Utf8ToCp932(s.context), cut = cli::Utf8ToCp932(s.cut);
            if (!context || !cut) {
                *error =
                    "template " + std::to_string(phrase.number) + ": a context or cut marker without Shift-JIS form";
                return false;
            }
            slots.push_back({*context, *cut});
        }
        for (const char* utf8 : phrase.patterns) {
            for (const char* end : {"", "。"}) {
                std::optional<std::string> pattern = Pattern(std::string(utf8) + end);
                if (!pattern) {
                    *error = "template " + std::to_string(phrase.number) + ": the pattern " + utf8 +
                             " must be full-width text and \"*\"";
                    return false;
                }
                out->push_back({phrase.number, phrase.number, *pattern, slots});
            }
        }
    }
    return true;
}

}  // namespace pelorin::npmbuild
