/*
 * Builds results that keep only object bodies, reads their error code and lists the Pages of their
 * "pages" array.
 */
#include "services/http/meta_result.h"

#include "utils/lenient_json.h"

namespace vp {

MetaResult::MetaResult(int answerStatus, Json answerBody) : status(answerStatus)
{
    if (answerBody.is_object()) body = std::move(answerBody);
}

const MetaResult &MetaResult::noAnswer()
{
    static const MetaResult none;
    return none;
}

QString MetaResult::error() const
{
    if (const std::optional<QString> code = lenient::text(body, "error")) return *code;
    return status == 413 ? QStringLiteral("too_big") : QString();
}

QList<MetaPage> MetaResult::pages() const
{
    QList<MetaPage> pages;
    const Json *list = lenient::value(body, "pages");
    // A missing or non-array "pages" gives an empty list, not a failure.
    if (!list || !list->is_array()) return pages;
    for (const Json &entry : *list) {
        // Entries that fromJson rejects are skipped, and the rest keep their order.
        if (std::optional<MetaPage> page = MetaPage::fromJson(entry)) pages.append(*page);
    }
    return pages;
}

} // namespace vp
