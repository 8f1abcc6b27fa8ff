/*
 * Decides how an item's thumbnail is drawn: its style, icon, colours, background picture and clip
 * shape. ThumbnailDrawing::of switches on the item type. Image, text, clock, countdown, QR code
 * and meeting room are built in the switch itself, from the item's own fields, with fixed
 * fallbacks for unreadable colours. HTML, funeral and every other type start from ruleDrawing,
 * which reads the thumbnail rule of the item's kind. Module items first pass through
 * moduleDrawing, which can override the rule for one case.
 */
#include "models/thumbnail_drawing.h"

#include "models/item_kind.h"
#include "models/modules/round_item.h"
#include "models/modules/service_item.h"
#include "utils/color_hex.h"

namespace vp {

namespace {

using Style = ThumbnailDrawing::Style;
using Clip = ThumbnailDrawing::Clip;

// The constants here carry alpha in their top byte; fromRgba keeps it, whereas QColor's QRgb
// constructor would make the colour opaque.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A colour that is not given stays empty rather than defaulting to any value; the icon is copied
// from Latin-1 text.
ThumbnailDrawing placeholder(const char *icon, std::optional<QColor> background = std::nullopt,
                             std::optional<QColor> foreground = std::nullopt,
                             Clip clip = Clip::none)
{
    ThumbnailDrawing drawing;
    drawing.icon = QString::fromLatin1(icon);
    drawing.background = background;
    drawing.foreground = foreground;
    drawing.clip = clip;
    return drawing;
}

ThumbnailDrawing pair(const char *icon, QRgb background, QRgb foreground, Clip clip = Clip::none)
{
    return placeholder(icon, argb(background), argb(foreground), clip);
}

// Text, countdown, QR code and meeting room: their colour, or their background picture.
ThumbnailDrawing layered(Style style, const char *icon, const PlaylistItem &item, QColor fill,
                         QColor ink)
{
    ThumbnailDrawing drawing;
    drawing.style = style;
    drawing.icon = QString::fromLatin1(icon);
    drawing.background = fill;
    drawing.foreground = ink;
    drawing.picturePath = item.localFilePath;
    drawing.clip = Clip::smallCorners;
    return drawing;
}

// A "bg" colour of the module's settings; a value that is not a text keeps the fallback.
QColor settingsBackground(const Json &settings, QRgb fallback)
{
    const auto it = settings.find("bg");
    // A missing or non-text "bg" gives the fallback, and colorFromHex is handed the same fallback
    // for text it cannot read.
    if (it == settings.end() || !it->is_string()) return argb(fallback);
    return colorFromHex(json::toQString(it->get<std::string>()), argb(fallback));
}

// The square the kind's row describes. A round form of an info module looks like its flat
// form, in a circle; its settings are its own.
ThumbnailDrawing ruleDrawing(const ItemKind &kind, const PlaylistItem &item, Clip clip)
{
    // A kind with a flat form borrows that form's rule (icon and colours), but its settings are
    // still read from the item under its own settingsKey.
    const ThumbnailRule &rule = kind.flatForm ? kind.flatForm()->thumbnail : kind.thumbnail;
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    // A rule background of 0 means no colour at all, so even a fully transparent value leaves the
    // background empty.
    if (rule.background) {
        // The module's "bg" overrides the rule only when the rule allows it and the kind has a
        // settings key; otherwise the rule's fixed colour is used.
        background = rule.backgroundFromSettings && kind.settingsKey
                         ? settingsBackground(extraObject(item, kind.settingsKey), rule.background)
                         : argb(rule.background);
    }
    if (rule.foreground) foreground = argb(rule.foreground);
    return placeholder(rule.icon, background, foreground, clip);
}

ThumbnailDrawing moduleDrawing(const ItemKind &kind, const PlaylistItem &item)
{
    // Only availability items whose settings name the funeral kind's wire id take the fixed pair.
    // Every other availability item falls through to its rule.
    if (kind.id == KindId::availability) {
        // The funeral homes' overview (rooms of the funeral kind) wears their night colours.
        const Json settings = ServiceItem::serviceConfig(item);
        const auto rooms = settings.find("kind");
        if (rooms != settings.end() && rooms->is_string() &&
            rooms->get<std::string>() == ItemKind::of(KindId::funeral).wire)
            return pair(kind.thumbnail.icon, 0xFF14243A, 0xFFE0B04A);
    }
    return ruleDrawing(kind, item, kind.round ? Clip::circle : Clip::none);
}

} // namespace

ThumbnailDrawing ThumbnailDrawing::of(const PlaylistItem &item, bool round)
{
    const ItemKind *kind = ItemKind::of(item);
    // An item whose kind is not found gets a bare "help" icon with no colours and no clip.
    if (!kind) return placeholder("help");
    const char *icon = kind->thumbnail.icon;
    const QColor white = Qt::white;
    const QColor black = Qt::black;
    switch (item.type) {
    case PlaylistItemType::image: {
        ThumbnailDrawing drawing = placeholder(icon);
        drawing.style = Style::picture;
        drawing.picturePath = item.localFilePath;
        // The `round` argument is read only here: other types take their clip from the kind or
        // from fixed choices.
        drawing.clip = round ? Clip::circle : Clip::smallCorners;
        return drawing;
    }
    case PlaylistItemType::text:
        return layered(Style::textSample, "", item, colorFromHex(item.bgColor, argb(0xDD000000)),
                       colorFromHex(item.textColor, white));
    case PlaylistItemType::clock: {
        ThumbnailDrawing drawing;
        drawing.style = Style::clockTime;
        drawing.background = colorFromHex(item.bgColor, black);
        drawing.foreground = colorFromHex(item.textColor, white);
        // With no format on the item, the clock shows hours and minutes.
        drawing.pattern = item.format.value_or(QStringLiteral("HH:mm"));
        drawing.clip = Clip::smallCorners;
        return drawing;
    }
    case PlaylistItemType::html: {
        ThumbnailDrawing drawing = ruleDrawing(*kind, item, Clip::none);
        // Only an item marked interactive swaps the kind's icon for a touch icon; its colours and
        // clip stay as the rule gave them.
        if (item.htmlInteractive == true) drawing.icon = QStringLiteral("touch_app");
        return drawing;
    }
    case PlaylistItemType::funeral: {
        // Funeral items keep the rule's colours and icon, but are drawn in picture style over the
        // item's local file.
        ThumbnailDrawing drawing = ruleDrawing(*kind, item, Clip::smallCorners);
        drawing.style = Style::picture;
        drawing.picturePath = item.localFilePath;
        return drawing;
    }
    case PlaylistItemType::countdown:
    case PlaylistItemType::qrCode:
        return layered(Style::iconSquare, icon, item, colorFromHex(item.bgColor, black),
                       colorFromHex(item.textColor, white));
    case PlaylistItemType::meetingRoom:
        // The item's text colour is not read for a meeting room: its ink is always white.
        return layered(Style::iconSquare, icon, item, colorFromHex(item.bgColor, argb(0xFF0B1D3A)),
                       white);
    // An unknown type is a module, drawn from its kind by moduleDrawing.
    case PlaylistItemType::unknown:
        return moduleDrawing(*kind, item);
    default:
        return ruleDrawing(*kind, item, Clip::none);
    }
}

} // namespace vp
