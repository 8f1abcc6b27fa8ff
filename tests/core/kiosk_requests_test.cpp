// What the kiosk screens post to a legal-notice kiosk, byte for byte: the alert settings and
// the mail requests (settings, with or without a password, and the clear), keys in the order the
// kiosks have always received them.
#include "models/legal/kiosk_alert_settings.h"
#include "models/legal/kiosk_mail_request.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Each case builds a request body through the model's own toJson and compares the dumped text with
// a literal. A change in key order, a number sent as text or a different escaping of the accented
// characters therefore fails the case.
TEST(KioskRequests, BodiesAsTheKiosksReceiveThem)
{
    // The days are given as 5, 1, 2, 4, 3, and the first case expects "days":"12345": the body
    // writes them as digits in ascending order, whatever order they were set in.
    const KioskAlertSettings::Watch weekdays{QTime(8, 0), QTime(18, 30), {5, 1, 2, 4, 3}};
    // The password keeps its outer spaces, and the expected body sends it unchanged.
    const KioskMailSettings mailbox{.host = u"smtp.mairie.fr"_s,
                                    .port = 465,
                                    .security = u"ssl"_s,
                                    .fromAddress = u"borne@mairie.fr"_s,
                                    .username = u"borne"_s,
                                    .password = u"  mot de passe  "_s,
                                    .fromName = u"Mairie d’Écouché"_s,
                                    .replyTo = u"accueil@mairie.fr"_s};
    KioskMailSettings keptPassword = mailbox;
    // With the password reset, the expected body leaves the "password" key out entirely, while the
    // cleared reply-to still goes as an empty "replyTo".
    keptPassword.password.reset();
    keptPassword.replyTo.clear();

    // Each case holds a label for the trace, the body as the code builds it, and the exact text
    // its dump must give. The defaults case shows that empty alert settings send alerts off, a
    // delay of 15, the window 00:00 to 24:00 and all seven days.
    const struct
    {
        const char *name;
        Json body;
        std::string bytes;
    } cases[] = {
        {"alerts on, watched on weekdays",
         KioskAlertSettings{.enabled = true,
                            .emails = {u"it@mairie.fr"_s, u"accueil@mairie.fr"_s},
                            .group = u"Mairie de Valbrune"_s,
                            .delayMin = 30,
                            .watch = weekdays,
                            .copy = true}
             .toJson(),
         R"({"enabled":true,"emails":["it@mairie.fr","accueil@mairie.fr"],)"
         R"("group":"Mairie de Valbrune","delayMin":30,"from":"08:00","to":"18:30",)"
         R"("days":"12345","copyVitrel":true})"},
        {"alerts off, around the clock", KioskAlertSettings{}.toJson(),
         R"({"enabled":false,"emails":[],"group":"","delayMin":15,"from":"00:00",)"
         R"("to":"24:00","days":"1234567","copyVitrel":false})"},
        // Turning the alerts off checks nothing: a window without days goes as it is.
        {"a window without days",
         KioskAlertSettings{.watch = KioskAlertSettings::Watch{QTime(22, 0), QTime(6, 5), {}}}
             .toJson(),
         R"({"enabled":false,"emails":[],"group":"","delayMin":15,"from":"22:00",)"
         R"("to":"06:05","days":"","copyVitrel":false})"},
        {"mail settings with a password", KioskMailRequest::save(mailbox).toJson(),
         R"({"host":"smtp.mairie.fr","port":465,"security":"ssl","fromAddress":"borne@mairie.fr",)"
         R"("username":"borne","password":"  mot de passe  ","fromName":"Mairie d’Écouché",)"
         R"("replyTo":"accueil@mairie.fr"})"},
        {"mail settings keeping the kiosk's password",
         KioskMailRequest::save(keptPassword).toJson(),
         R"({"host":"smtp.mairie.fr","port":465,"security":"ssl","fromAddress":"borne@mairie.fr",)"
         R"("username":"borne","fromName":"Mairie d’Écouché","replyTo":""})"},
        {"mail clear", KioskMailRequest::clear().toJson(), R"({"clear":true})"},
    };
    // EXPECT rather than ASSERT lets every case run, and the trace names the one that differed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body.dump(), c.bytes);
    }
}

} // namespace
} // namespace vp
