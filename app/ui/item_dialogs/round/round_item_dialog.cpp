/*
 * Builds the dialog for the round clock and round weather items on top of ModuleDialog.
 * RoundItemState, parented to the dialog, owns the editable RoundItemForm and rebuilds the whole
 * field section after each change that alters which fields exist; typing only redraws the preview.
 * For the weather kind, a city check runs a geocoding search through a SearchRunner, lets the user
 * pick among several hits, then fetches a current summary and turns the outcome into a message
 * under the field. describePreview turns the form into a plain Preview value and paintPreview
 * draws it.
 */
#include "ui/item_dialogs/round/round_item_dialog.h"

#include "models/lookups/city_candidate.h"
#include "models/lookups/city_check.h"
#include "models/modules/module_settings.h"
#include "models/modules/round_item.h"
#include "services/http/weather_geocoding_api.h"
#include "ui/item_dialogs/dial_numerals_picker.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/list_choice_dialog.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/search_runner.h"
#include "ui/kit/switch_row.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

const QColor kSkyTop(0x4A, 0x9B, 0xE6);
const QColor kSkyBottom(0x1B, 0x4F, 0x86);
const QColor kSun(0xFF, 0xC9, 0x3C);
const QColor kMessageInk(0x3D, 0x4C, 0x58);

// Wraps the not-found note so searchChanged can tell it apart from a real search failure.
QString noCityText()
{
    return CityCheck::notFoundNote();
}

// The form of one open dialog; it lives and dies with the dialog.
class RoundItemState : public QObject
{
  public:
    // Parented to the dialog, so it is destroyed with it. m_cfg keeps the item's stored round
    // configuration, or an empty object when adding, and build() writes the form over it.
    RoundItemState(ModuleDialog *frame, const ItemDialogContext &context, const QString &rawType,
                   const std::optional<PlaylistItem> &initial)
        : QObject(frame->dialog()), m_frame(frame), m_dialog(frame->dialog()), m_keys(context.keys),
          m_lookups(context.lookups), m_rawType(rawType), m_initial(initial),
          m_cfg(initial ? RoundItem::roundConfig(*initial) : Json::object()),
          m_form(RoundItemForm::read(rawType, m_cfg))
    {
        // A new client for each search: the runner drops it when it goes, which ends the
        // request of a dialog that closes mid-check.
        auto client = std::make_shared<std::unique_ptr<WeatherGeocodingApi>>();
        // Each request assigns a new client into the shared slot, which destroys the client of the
        // previous request.
        m_runner = new SearchRunnerOf<CityCandidate>(
            [client, keys = m_keys, make = m_lookups.weather](QString query) {
                *client = make(keys);
                return (*client)->search(std::move(query));
            },
            noCityText());
        // Any change the runner reports goes to searchChanged, which ignores changes that no
        // pending check is waiting for.
        connect(m_runner, &SearchRunner::changed, this, [this] { searchChanged(); });

        // Each rebuildPreview makes a fresh frame; its paint lambda holds its own Preview copy
        // taken from the form at that moment.
        m_frame->setPreview([this](QWidget *parent) {
            auto *frame = new RoundPreviewFrame(RoundPreviewFrame::kModuleDiameter, parent);
            const RoundItemDialog::Preview preview = RoundItemDialog::describePreview(m_form);
            frame->setPaint([preview](QPainter &painter, const QRectF &disc) {
                RoundItemDialog::paintPreview(painter, disc, preview);
            });
            return frame;
        });
        // Validity and build both read the live form, so they see the latest edit whenever the
        // dialog asks.
        m_dialog->setValidity([this] { return m_form.canSave(); });
        m_dialog->setBuild([this] { return build(); });
        rebuild();
    }

    // Clearing the shared flag tells a finishCheck suspended at a co_await that this state is
    // gone, so it returns without touching members.
    ~RoundItemState() override
    {
        *m_alive = false;
        // Deleting the runner drops its search client and ends a running search; resetting
        // m_weather does the same for a pending weather summary.
        delete m_runner;
        m_weather.reset();
        // Out of the dialog, a retired form would outlive it when no event loop turns again.
        for (const QPointer<QWidget> &section : std::as_const(m_retired))
            delete section.data();
    }

  private:
    // Replaces the field section wholesale: every control is recreated from m_form, so no control
    // has to be updated in place.
    void rebuild()
    {
        if (m_section) {
            // The control that asked for the rebuild may still be in its own signal.
            m_section->hide();
            // Unparenting removes the old section from the body and its layout at once, before the
            // new section is added.
            m_section->setParent(nullptr);
            m_section->deleteLater();
            // Pointers to sections already deleted are dropped, so the list holds only sections
            // still waiting for deletion; the destructor deletes those directly.
            m_retired.removeIf([](const QPointer<QWidget> &gone) { return gone.isNull(); });
            m_retired.append(m_section);
        }
        m_section = new QWidget(m_frame->body());
        m_section->setObjectName(QStringLiteral("roundFields"));
        auto *column = new QVBoxLayout(m_section);
        column->setContentsMargins(0, 0, 0, 0);
        if (m_form.isClock) {
            clockFields(column);
        } else {
            weatherFields(column);
        }
        m_frame->fields()->addWidget(m_section);
        // Shown now, not on the layout's next turn, so the form is whole as soon as it changes.
        m_section->show();
        m_frame->rebuildPreview();
        m_dialog->refresh();
    }

    // The picker writes through `value` and rebuilds, which retires this very picker. `value` must
    // therefore point into m_form, which outlives every section.
    ColorPickerField *colorField(const QString &name, const QString &label, QColor *value,
                                 QVBoxLayout *column)
    {
        auto *field = new ColorPickerField(
            label, *value,
            [this, value](const QColor &c) {
                *value = c;
                rebuild();
            },
            m_section);
        field->setObjectName(name);
        column->addWidget(field);
        return field;
    }

    void switchRow(const QString &name, const QString &title, const QString &subtitle, bool *value,
                   QVBoxLayout *column)
    {
        auto *row = new SwitchRow(title, subtitle, *value, m_section);
        row->toggle()->setObjectName(name);
        connect(row, &SwitchRow::toggled, this, [this, value](bool on) {
            *value = on;
            rebuild();
        });
        column->addWidget(row);
    }

    void clockFields(QVBoxLayout *column)
    {
        // Read before the chips are built: the style decides whether the numerals picker appears
        // and how the seconds fields are labelled.
        const bool digital = m_form.isDigital();
        auto *chips = new QHBoxLayout;
        const std::pair<const char *, const char *> styles[] = {{"analog", "Aiguilles"},
                                                                {"digital", "Chiffres"}};
        for (const auto &[value, label] : styles) {
            auto *chip = new ChoiceChip(QString::fromUtf8(label), QString(), m_section);
            const QString style = QString::fromLatin1(value);
            chip->setObjectName(QStringLiteral("style_") + style);
            chip->setSelected(m_form.style == style);
            // A style change rebuilds, because the digital style drops the numerals picker and
            // renames the seconds fields.
            connect(chip, &QPushButton::clicked, this, [this, style] {
                m_form.style = style;
                rebuild();
            });
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);

        if (!digital) {
            column->addWidget(new DialNumeralsPicker(
                m_form.numerals,
                [this](const QString &code) {
                    m_form.numerals = code;
                    rebuild();
                },
                m_section));
        }
        // One label serves both the accent colour and the seconds switch; a digital clock shows
        // "Anneau des secondes" on both.
        const QString seconds =
            digital ? QStringLiteral("Anneau des secondes") : QStringLiteral("Trotteuse");
        colorField(QStringLiteral("bgColor"), QStringLiteral("Fond"), &m_form.bg, column);
        colorField(QStringLiteral("inkColor"), QStringLiteral("Aiguilles, chiffres et textes"),
                   &m_form.ink, column);
        colorField(QStringLiteral("accentColor"), seconds, &m_form.accent, column);
        switchRow(QStringLiteral("showDate"), QStringLiteral("Date"), QString(), &m_form.showDate,
                  column);
        switchRow(QStringLiteral("showSeconds"), seconds, QString(), &m_form.showSeconds, column);

        column->addWidget(new QLabel(QStringLiteral("Texte au centre (facultatif)"), m_section));
        auto *label = new QLineEdit(m_form.label, m_section);
        label->setObjectName(QStringLiteral("labelField"));
        label->setPlaceholderText(QStringLiteral("Ex. nom du magasin"));
        // The centre text only redraws the preview and never rebuilds, so the line edit being
        // typed in is not replaced.
        connect(label, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_form.label = text;
            m_frame->rebuildPreview();
        });
        column->addWidget(label);
    }

    void weatherFields(QVBoxLayout *column)
    {
        column->addWidget(new QLabel(QStringLiteral("Ville"), m_section));
        auto *row = new QHBoxLayout;
        auto *city = new QLineEdit(m_form.city, m_section);
        city->setObjectName(QStringLiteral("cityField"));
        city->setPlaceholderText(QStringLiteral("Ex. Toulouse"));
        row->addWidget(city, 1);
        // The text and enabled state come from m_checking when the section is built. startCheck
        // rebuilds to show "Recherche…", and finishCheck rebuilds to bring "Vérifier" back.
        auto *check = new QPushButton(
            m_checking ? QStringLiteral("Recherche…") : QStringLiteral("Vérifier"), m_section);
        check->setObjectName(QStringLiteral("checkCityButton"));
        applyOutlinedButtonStyle(check);
        check->setEnabled(!m_checking);
        connect(check, &QPushButton::clicked, this, [this] { startCheck(); });
        row->addWidget(check);
        column->addLayout(row);

        // The label is recreated on each rebuild; m_message carries its text from one section to
        // the next.
        m_messageLabel = new QLabel(m_message.value_or(QString()), m_section);
        m_messageLabel->setObjectName(QStringLiteral("cityMessage"));
        m_messageLabel->setTextFormat(Qt::PlainText);
        m_messageLabel->setWordWrap(true);
        m_messageLabel->setStyleSheet(
            QStringLiteral("color: %1; font-size: 12px;").arg(kMessageInk.name()));
        m_messageLabel->setVisible(m_message.has_value());
        column->addWidget(m_messageLabel);

        // Editing the city clears the previous check's message and rechecks validity without a
        // rebuild.
        connect(city, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_form.city = text;
            setMessage(std::nullopt);
            m_frame->rebuildPreview();
            m_dialog->refresh();
        });

        switchRow(QStringLiteral("autoBg"), QStringLiteral("Fond selon le temps qu'il fait"),
                  QStringLiteral("Bleu ciel, gris nuageux, ardoise sous la pluie, bleu nuit le "
                                 "soir…"),
                  &m_form.autoBg, column);
        // With the automatic background on, no background colour is asked for; the preview shows
        // the sky gradient instead.
        if (!m_form.autoBg) {
            colorField(QStringLiteral("bgColor"), QStringLiteral("Fond"), &m_form.bg, column);
        }
    }

    // Keeps the message for the next rebuild and updates the current label when one exists; the
    // pointer is null until a weather section has been built.
    void setMessage(const std::optional<QString> &message)
    {
        m_message = message;
        if (!m_messageLabel) return;
        m_messageLabel->setText(message.value_or(QString()));
        m_messageLabel->setVisible(message.has_value());
    }

    void startCheck()
    {
        // A second start during a check is ignored; the button is also disabled while m_checking
        // is set.
        if (m_checking) return;
        const QString typed = m_form.city.trimmed();
        if (typed.isEmpty()) {
            setMessage(QStringLiteral("Indiquez une ville."));
            return;
        }
        // The busy flag and the cleared message and runner state are set before rebuild, so the
        // new section shows the busy button and no message. m_awaitingSearch is set before the
        // request, so the runner's next settled change is taken as this check's result.
        m_checking = true;
        m_message.reset();
        m_runner->clearHits();
        m_runner->clearError();
        m_awaitingSearch = true;
        rebuild();
        // "Lyon,FR" is looked up as "Lyon": the service matches names, not countries.
        if (!m_runner->request(typed.section(QLatin1Char(','), 0, 0))) {
            // Nothing before the comma: no city to look for.
            m_awaitingSearch = false;
            // Ends the check at once with no hits and no search failure; this still clears
            // m_checking and rebuilds.
            finishCheck({}, std::nullopt);
        }
    }

    void searchChanged()
    {
        // Only the settled state is read, and only once for each check.
        if (!m_awaitingSearch || m_runner->isSearching()) return;
        m_awaitingSearch = false;
        const QList<CityCandidate> hits = m_runner->hits();
        std::optional<QString> failure;
        // The not-found error is not a search failure: an unknown city gives zero hits and is
        // reported through the found count, not as searchFailure.
        if (hits.isEmpty() && m_runner->error() && *m_runner->error() != noCityText())
            failure = m_runner->error();
        m_runner->clearHits();
        finishCheck(hits, failure);
    }

    // Started without being awaited, from startCheck or searchChanged, so after each co_await it
    // checks again that the state and dialog still exist.
    QCoro::Task<> finishCheck(QList<CityCandidate> hits, std::optional<QString> searchFailure)
    {
        // This copy of the flag outlives the state: after a suspension, false means the destructor
        // has run.
        const std::shared_ptr<const bool> alive = m_alive;
        std::optional<CityCandidate> chosen;
        // One hit is taken as it is, several make the user choose, and none leaves chosen empty.
        if (hits.size() == 1) {
            chosen = hits.first();
        } else if (hits.size() > 1) {
            QCoro::Task<std::optional<int>> choosing = chooseCity(m_dialog, hits);
            const std::optional<int> index = co_await std::move(choosing);
            if (!*alive || !m_dialog->isOpen()) co_return;
            // A cancelled or out-of-range choice leaves no city chosen; found still counts every
            // hit.
            if (index && *index >= 0 && *index < hits.size()) chosen = hits.at(*index);
        }

        std::optional<QString> summary;
        std::optional<QString> weatherFailure;
        if (chosen) {
            // Kept in m_weather so the destructor can end a pending request while the call uses
            // the raw pointer.
            m_weather = m_lookups.weather(m_keys);
            WeatherGeocodingApi *client = m_weather.get();
            try {
                QCoro::Task<QString> asking = client->currentSummary(chosen->queryValue());
                summary = co_await std::move(asking);
            } catch (const UserError &error) {
                weatherFailure = error.message();
            } catch (const std::exception &) {
                weatherFailure = QStringLiteral("erreur inconnue");
            }
            if (!*alive || !m_dialog->isOpen()) co_return;
            m_weather.reset();
        }

        // Reached on every path that did not return early, so the button comes back even after a
        // failure.
        m_checking = false;
        const CityCheck check{.searchFailure = searchFailure,
                              .found = hits.size(),
                              .chosen = chosen,
                              .summary = summary,
                              .weatherFailure = weatherFailure};
        // The field takes the chosen candidate's query value, so the form saves the checked city.
        if (chosen) m_form.city = chosen->queryValue();
        m_message = check.note();
        rebuild();
    }

    // Saves the form written over the stored configuration, together with the dialog's current
    // duration and, when editing, the original item.
    PlaylistItem build() const
    {
        return ModuleSettings::saveRound(m_keys, m_form.write(m_cfg), m_frame->durationSec(),
                                         m_initial, m_rawType);
    }

    ModuleDialog *m_frame;
    ItemDialog *m_dialog;
    ApiKeys m_keys;
    LookupClients m_lookups;
    QString m_rawType;
    std::optional<PlaylistItem> m_initial;
    const ModuleSettings m_cfg;
    RoundItemForm m_form;

    QWidget *m_section = nullptr;
    QList<QPointer<QWidget>> m_retired;
    QLabel *m_messageLabel = nullptr;

    std::optional<QString> m_message;
    bool m_checking = false;
    bool m_awaitingSearch = false;
    SearchRunnerOf<CityCandidate> *m_runner = nullptr;
    std::unique_ptr<WeatherGeocodingApi> m_weather;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

// Creates the frame and the state, which attaches itself to the dialog, then forwards the dialog's
// result.
QCoro::Task<std::optional<PlaylistItem>> RoundItemDialog::show(QWidget *parent,
                                                               ItemDialogContext context,
                                                               QString rawType,
                                                               std::optional<PlaylistItem> initial)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("roundItemDialog");
    config.title = roundModuleTitle(rawType);
    config.rawType = rawType;
    config.roundNote = true;
    config.contentWidth = 420;
    auto *frame = new ModuleDialog(parent, config, initial);
    new RoundItemState(frame, context, rawType, initial);
    QCoro::Task<std::optional<PlaylistItem>> result = frame->dialog()->result();
    co_return co_await std::move(result);
}

// Only the form's colours, city, label, style and switches vary; the temperature, condition, time
// and date texts are fixed.
RoundItemDialog::Preview RoundItemDialog::describePreview(const RoundItemForm &form)
{
    Preview preview;
    if (!form.isClock) {
        // With the automatic background the disc gets the sky gradient; otherwise top and bottom
        // match and paintPreview fills it flat.
        preview.top = form.autoBg ? kSkyTop : form.bg;
        preview.bottom = form.autoBg ? kSkyBottom : form.bg;
        const QString name = RoundItemForm::cityName(form.city);
        const QColor white(Qt::white);
        preview.lines = {
            {name.isEmpty() ? QStringLiteral("Ville") : name, 11, QFont::Bold, white},
            {QStringLiteral("14°"), 30, QFont::Light, white, 0, true},
            {QStringLiteral("Peu nuageux"), 10, QFont::Bold, white},
        };
        return preview;
    }
    preview.top = form.bg;
    preview.bottom = form.bg;
    // In analog style the mini dial paints the whole face, so no text lines are added.
    if (!form.isDigital()) {
        MiniDialPainter dial;
        dial.face = form.bg;
        dial.ink = form.ink;
        dial.accent = form.accent;
        dial.numerals = form.numerals;
        dial.showSeconds = form.showSeconds;
        preview.dial = dial;
        return preview;
    }
    const QString label = form.label.trimmed();
    // The centre label goes first, in upper case with 1 px letter spacing; a blank label adds no
    // line.
    if (!label.isEmpty()) preview.lines.append({label.toUpper(), 9, QFont::ExtraBold, form.ink, 1});
    preview.lines.append({QStringLiteral("10:08"), 34, QFont::ExtraBold, form.ink});
    if (form.showDate) {
        QColor faded = form.ink;
        faded.setAlphaF(0.8f);
        preview.lines.append({QStringLiteral("Vendredi 6 novembre"), 9, QFont::Normal, faded});
    }
    return preview;
}

void RoundItemDialog::paintPreview(QPainter &painter, const QRectF &disc, const Preview &preview)
{
    painter.save();
    // Equal colours give a flat fill; otherwise a gradient runs from the top to the bottom of the
    // disc rectangle.
    if (preview.top == preview.bottom) {
        painter.fillRect(disc, preview.top);
    } else {
        QLinearGradient sky(disc.topLeft(), disc.bottomLeft());
        sky.setColorAt(0, preview.top);
        sky.setColorAt(1, preview.bottom);
        painter.fillRect(disc, sky);
    }
    if (preview.dial) {
        // The dial paints from (0,0) over disc.size(), hence the translate; restore undoes it
        // before the early return.
        painter.translate(disc.topLeft());
        preview.dial->paint(painter, disc.size());
        painter.restore();
        return;
    }

    const auto fontOf = [](const PreviewLine &line) {
        QFont font;
        font.setPixelSize(qRound(line.pixelSize));
        font.setWeight(line.weight);
        if (line.letterSpacing > 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, line.letterSpacing);
        return font;
    };
    // The lines are stacked as one block centred vertically. With line heights of 14, 36 and 12
    // the total is 62, so the first line starts 31 px above the disc centre.
    qreal total = 0;
    for (const PreviewLine &line : preview.lines)
        total += QFontMetricsF(fontOf(line)).height();
    qreal y = disc.center().y() - total / 2;
    for (const PreviewLine &line : preview.lines) {
        const QFont font = fontOf(line);
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(line.text);
        // The sun glyph is 80% of the line's pixel size, with a 4 px gap, and both count in the
        // width being centred; a 30 px line gets a 24 px sun.
        const qreal sunSize = line.sun ? line.pixelSize * 0.8 : 0;
        const qreal gap = line.sun ? 4 : 0;
        qreal x = disc.center().x() - (sunSize + gap + textWidth) / 2;
        if (line.sun) {
            painter.setFont(materialIconFont(sunSize));
            painter.setPen(kSun);
            painter.drawText(QRectF(x, y + (metrics.height() - sunSize) / 2, sunSize, sunSize),
                             Qt::AlignCenter, QStringLiteral("wb_sunny"));
            x += sunSize + gap;
        }
        painter.setFont(font);
        painter.setPen(line.color);
        painter.drawText(QRectF(x, y, textWidth + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.text);
        y += metrics.height();
    }
    painter.restore();
}

} // namespace vp
