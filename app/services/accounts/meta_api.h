#pragma once

#include "models/accounts/meta_connection.h"
#include "models/accounts/meta_page.h"
#include "models/accounts/publish_target.h"
#include "services/accounts/account_api_of.h"
#include "services/accounts/link_records.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// The client of the maker's web service for the establishment's Facebook Page and the Instagram
// account attached to it: the frame of AccountApiOf, choosing the Page, and publishing a photo or
// video on the chosen destinations.
class MetaApi : public AccountApiOf<MetaApi>, public LinkRecords<MetaApi, MetaConnection>
{
  public:
    static constexpr const char *savedKey = "meta_connection_v1";
    static constexpr const char *pendingKey = "meta_pending_v1";
    static const LinkedService service;

    // Connect and send limits of 15 s, receive 60 s.
    using AccountApiOf::AccountApiOf;

    QCoro::Task<MakerAnswer> select(MetaConnection connection, QString pageId);
    // Sends the file with the caption to the chosen destinations.
    QCoro::Task<MakerAnswer> publish(MetaConnection connection, QString caption, bool facebook,
                                     QString filePath, bool instagram, Progress onProgress = {});

    // The Pages of a status answer, in its order; entries that are not Pages are left out.
    static QList<MetaPage> pagesOf(const MakerAnswer &statusAnswer);
    // The Page a status answer names as chosen: the last of its Pages with that identifier.
    static std::optional<MetaPage> chosenPage(const MakerAnswer &statusAnswer);
};

} // namespace vp
