/*
 * Reads a clock item's numerals, details flag and two texts from the item's `extra` JSON. It
 * writes them back over that same JSON, so other keys in it survive.
 */
#include "models/modules/clock_item_form.h"

#include "models/modules/dial_numerals.h"
#include "models/playlist_item.h"

namespace vp {

namespace {

const char *const kNumeralsKey = "clockNumerals";
const char *const kDetailsKey = "clockDetails";
const char *const kLabelKey = "clockLabel";
const char *const kMessageKey = "clockMessage";

QString extraText(const Json &extra, const char *key)
{
    // An absent key or a value that is not a string reads as an empty text, the same as a field
    // never filled.
    const auto found = extra.find(key);
    if (found == extra.end() || !found->is_string()) return QString();
    return QString::fromStdString(found->get<std::string>());
}

void setOrRemove(Json &extra, const char *key, const QString &typed)
{
    // Blank text removes the key, so a cleared field leaves no empty string behind.
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        extra.erase(key);
    } else {
        extra[key] = text.toStdString();
    }
}

} // namespace

ClockItemForm ClockItemForm::read(const PlaylistItem *item)
{
    ClockItemForm form;
    if (!item || !item->extra.is_object()) {
        // A new clock (null item) shows the details column. A stored item whose extra is not an
        // object gets false and the defaults for the rest.
        form.details = item == nullptr;
        return form;
    }
    const Json &extra = item->extra;
    const auto numerals = extra.find(kNumeralsKey);
    // An unknown code, a non-string value or a missing key falls back to "all".
    form.numerals = normalizeDialNumerals(numerals == extra.end() ? nullptr : &*numerals);
    const auto details = extra.find(kDetailsKey);
    // Only a real boolean true shows the column; absent, false or another type hides it.
    form.details = details != extra.end() && details->is_boolean() && details->get<bool>();
    form.label = extraText(extra, kLabelKey);
    form.message = extraText(extra, kMessageKey);
    return form;
}

Json ClockItemForm::write(const Json &opened, bool analog) const
{
    Json extra = opened.is_object() ? opened : Json::object();
    extra[kNumeralsKey] = numerals.toStdString();
    // A digital clock never stores the flag, even when `details` is true.
    if (analog && details) {
        extra[kDetailsKey] = true;
    } else {
        extra.erase(kDetailsKey);
    }
    setOrRemove(extra, kLabelKey, label);
    setOrRemove(extra, kMessageKey, message);
    return extra;
}

} // namespace vp
