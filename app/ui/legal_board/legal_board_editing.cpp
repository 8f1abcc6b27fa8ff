#include "ui/legal_board/legal_board_editing.h"

namespace vp {

LegalImportRow LegalImportRow::document()
{
    return {.prefix = QStringLiteral("legal_doc"),
            .filterLabel = QStringLiteral("PDF et photos"),
            .extensions = {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                           QStringLiteral("png")},
            .limitBytes = 8LL * 1024 * 1024,
            .title = QStringLiteral("Fichier trop lourd"),
            .advice = QStringLiteral(
                "Il ne passerait pas par e-mail depuis la borne. Pour l'alléger :\n"
                "• Adobe Acrobat : Fichier › Enregistrer sous un autre › PDF de taille réduite\n"
                "• Mac (Aperçu) : Fichier › Exporter › Filtre Quartz « Reduce File Size »\n"
                "• Scanner : 150 ppp, niveaux de gris\n"
                "Puis déposez-le de nouveau.")};
}

LegalImportRow LegalImportRow::picture(const QString &prefix)
{
    return {.prefix = prefix,
            .filterLabel = QStringLiteral("Images"),
            .extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")},
            .limitBytes = 2LL * 1024 * 1024,
            .title = QStringLiteral("Image trop lourde"),
            .advice = QStringLiteral("Choisissez une image plus légère (2 Mo au plus) : l'appli "
                                     "Photos ou Aperçu peut la réduire."),
            .startIn = FilePickRequest::StartIn::pictures};
}

void LegalBoardPage::ensureBuilt()
{
    if (m_built) return;
    m_built = true;
    build();
    // Widgets join the end of their window's Tab order: the stops of a page built after other
    // widgets of the window are put back after the last stop before the page, as if it had been
    // built with the editor.
    QWidget *previous = previousInFocusChain();
    while (previous != this && previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    if (previous != this) {
        QList<QWidget *> stops;
        for (QWidget *next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
            if (isAncestorOf(next) && next->focusPolicy() != Qt::NoFocus) stops.append(next);
        }
        for (QWidget *stop : std::as_const(stops)) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
    refresh();
}

void LegalBoardPage::setVisible(bool visible)
{
    // Built before it shows, as if it always had been: its widgets are laid out and shown with it.
    if (visible) ensureBuilt();
    QWidget::setVisible(visible);
}

} // namespace vp
