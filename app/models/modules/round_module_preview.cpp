/*
 * Turns a RoundModuleForm into a RoundModulePreview value. It picks a branch from the form's raw
 * type, and that branch sets the disc background, an optional edge ring, the centred lines, the QR
 * flag or the brand disc. Texts the user typed are used when they are not blank; otherwise fixed
 * French samples take their place through orSample. Figures such as counts, prices and ratings are
 * always fixed samples. Only the brand branch calls fileExists, and a raw type that ItemKind does
 * not know is described as a countdown.
 */
#include "models/modules/round_module_preview.h"

#include "models/item_kind.h"
#include "models/modules/finance_currencies.h"
#include "models/modules/round_module_form.h"

using namespace Qt::StringLiterals;

namespace vp {

namespace {

using Line = RoundModulePreview::Line;
using Fit = Line::Fit;

constexpr int kMedium = 500;
constexpr int kSemiBold = 600;
constexpr int kBold = 700;
constexpr int kExtraBold = 800;
constexpr int kHeaviest = 900;

// kNightBlue replaces the form background of stock and finance discs when autoBg is set, and kRise
// colours their change line.
const QColor kNightBlue(0x0A, 0x1A, 0x2E);
const QColor kRise(0x2F, 0xD0, 0x8A);

// Builds a Line with maxLines fixed at 1; a caller that wants more lines, such as the brand label,
// raises it on the returned copy. Leaving out fit gives wrap, and leaving out opacity gives full
// opacity.
Line line(const QString &text, const QColor &color, int pixelSize, int weight, Fit fit = Fit::wrap,
          double opacity = 1.0)
{
    return {.text = text,
            .color = color,
            .pixelSize = pixelSize,
            .weight = weight,
            .opacity = opacity,
            .fit = fit,
            .maxLines = 1};
}

// Returns the typed text with surrounding whitespace removed, or the sample when nothing is left.
// For example, "  " gives the sample, and " Noël " gives "Noël".
QString orSample(const QString &typed, const QString &sample)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? sample : trimmed;
}

// Searches financeCurrencies() first, then financeCryptos(), and returns the name of the first row
// whose code matches. A code found in neither table comes back unchanged, so the title shows the
// code itself.
QString currencyName(const QString &code)
{
    for (const auto *table : {&financeCurrencies(), &financeCryptos()}) {
        for (const FinanceCurrency &row : *table) {
            if (row.code == code) return row.name;
        }
    }
    return code;
}

} // namespace

RoundModulePreview
RoundModulePreview::describe(const RoundModuleForm &form,
                             const std::function<bool(const QString &)> &fileExists)
{
    RoundModulePreview preview;
    preview.background = form.bg;
    // A raw type that is missing or unknown leaves kind null, and the countdown layout is then
    // used.
    const ItemKind *kind = ItemKind::ofRawType(form.rawType);
    const KindId type = kind ? kind->id : KindId::roundCountdown;
    const QColor &ink = form.ink;

    if (type == KindId::roundCountdown) {
        preview.edge = form.accent;
        preview.edgeWidth = 4;
        preview.lines = {
            line(orSample(form.text(u"title"_s), u"Soldes"_s).toUpper(), ink, 9, kExtraBold,
                 Fit::oneLine),
            line(u"12"_s, ink, 40, kExtraBold),
            line(u"jours"_s, form.accent, 10, kBold),
        };
    } else if (type == KindId::roundKpi) {
        preview.edge = form.accent;
        preview.edgeWidth = 6;
        preview.lines = {
            line(orSample(form.text(u"title"_s), u"Clients"_s).toUpper(), ink, 8, kExtraBold,
                 Fit::oneLine, 0.8),
            line(u"1 254"_s, ink, 30, kExtraBold),
        };
        const QString goal = form.text(u"goal"_s).trimmed();
        // The goal line is added only when the goal text is not blank, so the KPI disc shows
        // either two lines or three.
        if (!goal.isEmpty()) preview.lines.append(line(u"objectif : "_s + goal, ink, 8, kMedium));
    } else if (type == KindId::roundReviews) {
        // Only the exact theme "dark" picks the dark palette; any other value, including an empty
        // one, gets the light palette.
        const bool dark = form.theme == u"dark"_s;
        preview.background = dark ? QColor(0x0B, 0x1C, 0x30) : QColor(0xF4, 0xF7, 0xFA);
        const QColor text = dark ? QColor(Qt::white) : QColor(0x13, 0x32, 0x4A);
        preview.lines = {
            line(u"★★★★★"_s, QColor(0xF5, 0xB4, 0x00), 16, 400),
            line(u"4,8"_s, text, 36, kExtraBold),
            line(u"avis Google"_s, text, 9, kSemiBold, Fit::wrap, 0.7),
        };
    } else if (type == KindId::roundQr) {
        preview.lines = {line(orSample(form.text(u"top"_s), u"Scannez-moi"_s).toUpper(), ink, 8,
                              kExtraBold, Fit::oneLine)};
        preview.qrCode = true;
    } else if (type == KindId::roundMessage) {
        preview.edge = form.accent;
        preview.edgeWidth = 2;
        preview.lines = {
            line(orSample(form.text(u"big"_s), u"-20 %"_s), ink, 34, kHeaviest, Fit::shrink)};
        const QString subtitle = form.text(u"subtitle"_s).trimmed();
        if (!subtitle.isEmpty()) {
            preview.lines.append(line(subtitle, ink, 9, kSemiBold, Fit::oneLine));
        }
    } else if (type == KindId::roundBrand) {
        BrandDisc disc;
        disc.fill = ink;
        // The fill and outline are copies of ink at reduced alpha, while the symbol keeps ink as
        // it is.
        disc.fill.setAlphaF(0.12f);
        disc.outline = ink;
        disc.outline.setAlphaF(0.4f);
        disc.symbol = ink;
        // The logo is used only when a path is set, a callback was given and that callback reports
        // the file present. An empty std::function counts as missing, and the label is shown
        // instead.
        if (!form.logoPath.isEmpty() && fileExists && fileExists(form.logoPath)) {
            disc.logoPath = form.logoPath;
        } else {
            Line label =
                line(orSample(form.text(u"label"_s), u"Logo"_s).toUpper(), ink, 9, kExtraBold);
            // Unlike every other line, the brand label may wrap onto two lines.
            label.maxLines = 2;
            disc.label = label;
        }
        preview.brand = disc;
    } else if (type == KindId::roundStock || type == KindId::roundFinance) {
        const bool stock = type == KindId::roundStock;
        // When autoBg is set, it overrides the form background that was copied at the start.
        if (form.autoBg) preview.background = kNightBlue;
        // For a stock, the title is the chosen entry's title, or "CAC 40" when nothing is chosen.
        // For finance, it is the currency name of form.shownCode(), upper-cased. In both cases the
        // title uses elide, so a long name ends with an ellipsis.
        const QString title = stock ? (form.chosen ? form.chosen->title.toUpper() : u"CAC 40"_s)
                                    : currencyName(form.shownCode()).toUpper();
        preview.lines = {
            line(title, ink, 9, kExtraBold, Fit::elide),
            line(stock ? u"7 512,40"_s : u"1,0850"_s, ink, 24, kExtraBold),
            line(stock ? u"▲ +0,82 %"_s : u"▲ +0,12 %"_s, kRise, 12, kExtraBold),
        };
    } else if (type == KindId::roundHoroscope) {
        // Here the default is reversed: only the exact theme "light" gives the light palette, and
        // any other value gives the dark one.
        const bool light = form.theme == u"light"_s;
        preview.background = light ? QColor(Qt::white) : QColor(0x00, 0x0C, 0x1A);
        const QColor sign = light ? QColor(0x9A, 0x6B, 0x1F) : QColor(0xD8, 0xAE, 0x73);
        const QColor dates = light ? QColor(0x5B, 0x6B, 0x80) : QColor(0x7C, 0x93, 0xA8);
        preview.lines = {
            line(u"♈\uFE0E"_s, sign, 26, 400),
            line(u"Bélier"_s, sign, 20, kExtraBold),
            line(u"21 mars – 19 avril"_s, dates, 8, kMedium),
        };
    }
    // A kind that matches no branch keeps only the form background, with no lines, edge, QR code
    // or brand disc.
    return preview;
}

} // namespace vp
