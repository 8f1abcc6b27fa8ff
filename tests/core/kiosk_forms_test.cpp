// The pure rules of the kiosk alert and mail screens: the address list and the two address
// patterns, the objects posted, what a kiosk's report puts back into the forms, the state lines,
// the presets and the field rules.
#include "models/legal/kiosk_alert_form.h"
#include "models/legal/kiosk_date_text.h"
#include "models/legal/kiosk_mail_form.h"
#include "support/numbered.h"
#include "support/qstring_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// kioskEmailList splits on commas, semicolons and line breaks. The alert pattern is stricter than
// the mail pattern: it also refuses a comma or a semicolon, since those split the alert list.
TEST(KioskAlertForm, AddressListAndBothAddressPatterns)
{
    // Comma, semicolon and line feed each split, and they can be mixed in one field.
    EXPECT_EQ(kioskEmailList(u"a@x.fr,b@x.fr;c@x.fr\nd@x.fr"_s),
              QStringList({u"a@x.fr"_s, u"b@x.fr"_s, u"c@x.fr"_s, u"d@x.fr"_s}));
    // Runs of separators, blanks and tabs give no empty entries, and each entry comes back
    // trimmed.
    EXPECT_EQ(kioskEmailList(u" ,; a@x.fr ,\t\n;;  b@x.fr ; "_s),
              QStringList({u"a@x.fr"_s, u"b@x.fr"_s}));
    // A field of separators and blanks only gives an empty list, not a list holding one empty
    // string.
    EXPECT_EQ(kioskEmailList(u" ,; \n"_s), QStringList());

    // Each row checks one address against both patterns, so a row where they differ shows that
    // difference directly.
    struct Case
    {
        QString address;
        bool alert;
        bool mail;
    };
    // The rows show that both patterns need a dot in the domain and end on at least two letters.
    // Both refuse inner blanks, a second at sign and an empty local part. Neither trims, so a
    // trailing line break or no-break space fails.
    const Case cases[] = {
        {u"it@mairie.fr"_s, true, true},
        {u"prénom.nom@mairie-exemple.fr"_s, true, true},
        {u"it@mairie"_s, false, false},     // no dot in the domain
        {u"it@mairie.f"_s, false, false},   // one letter after the last dot
        {u"it@mairie.fr2"_s, false, false}, // the end must be letters
        {u"it@sub.mairie.fr"_s, true, true},
        {u"a,b@mairie.fr"_s, false, true}, // a comma splits an alert address
        {u"a@mai;rie.fr"_s, false, true},  // so does a semicolon
        {u"a b@mairie.fr"_s, false, false},
        {u"a@b@mairie.fr"_s, false, false},
        {u"it@mairie.fr\n"_s, false, false},     // a final line break is not allowed either
        {u"it@mairie.fr\u00A0"_s, false, false}, // nor a no-break space
        {u"@mairie.fr"_s, false, false},
        {u""_s, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(isKioskAlertAddress(c.address), c.alert);
        EXPECT_EQ(isKioskMailAddress(c.address), c.mail);
    }
}

// settings(enabled) builds the posted object. Its key order is fixed, and the comparison is on the
// dumped text, so reordering the keys breaks this test.
TEST(KioskAlertForm, BodyKeysInOrder)
{
    KioskAlertForm form;
    // The separators inside the field become a JSON array of two trimmed addresses.
    form.addresses = u"it@mairie.fr; accueil@mairie.fr"_s;
    // The group is trimmed before it is sent.
    form.group = u"  Mairie de Valbrune "_s;
    // The days are a std::set, which iterates in ascending order, so {5, 1, 3} is sent as the
    // digit string "135".
    form.days = {5, 1, 3};
    form.delayMin = 30;
    form.from = QTime(22, 0);
    form.to = QTime(6, 30);
    // copy is posted under the copyVitrel key.
    form.copy = true;
    // A window that ends before it starts is sent as it is.
    EXPECT_EQ(form.settings(true).toJson().dump(),
              R"({"enabled":true,"emails":["it@mairie.fr","accueil@mairie.fr"],)"
              R"("group":"Mairie de Valbrune","delayMin":30,"from":"22:00","to":"06:30",)"
              R"("days":"135","copyVitrel":true})");
    // All day sends the whole day and week, whatever the hidden controls hold.
    form.allDay = true;
    // The days are emptied on purpose: with allDay set, all seven digits are still sent.
    form.days.clear();
    // The argument sets only the enabled key; every other value comes from the form's fields.
    EXPECT_EQ(form.settings(false).toJson().dump(),
              R"({"enabled":false,"emails":["it@mairie.fr","accueil@mairie.fr"],)"
              R"("group":"Mairie de Valbrune","delayMin":30,"from":"00:00","to":"24:00",)"
              R"("days":"1234567","copyVitrel":true})");
    // A default form posts no addresses, an empty group, 15 minutes, 07:00 to 20:00, every day and
    // no copy.
    EXPECT_EQ(KioskAlertForm{}.settings(false).toJson().dump(),
              R"({"enabled":false,"emails":[],"group":"","delayMin":15,"from":"07:00",)"
              R"("to":"20:00","days":"1234567","copyVitrel":false})");
}

// problem() returns only the first check that fails, or nullopt when the form can be sent.
TEST(KioskAlertForm, ProblemsInTheOrderTheUserFixesThem)
{
    struct Case
    {
        QString addresses;
        bool allDay;
        std::set<int> days;
        std::optional<QString> problem;
    };
    // none and week are the two day sets the rows use: no day, or every day from 1 to 7.
    const std::set<int> none;
    const std::set<int> week{1, 2, 3, 4, 5, 6, 7};
    // The rows fix the order of checks: a missing address comes first, even when days are chosen.
    // Four entries exceed the limit of three before the invalid last entry is looked at. An
    // invalid entry is reported by the first bad one, not a later one. Days are checked last, and
    // allDay accepts an empty day set.
    const Case cases[] = {
        {u""_s, false, none, u"Saisissez au moins une adresse d'alerte."_s},
        {u" ;, "_s, false, week, u"Saisissez au moins une adresse d'alerte."_s},
        {u"a@x.fr,b@x.fr;c@x.fr\nd@x"_s, false, none, u"3 adresses d'alerte au plus."_s},
        {u"a@x.fr, b@mairie, c@y"_s, false, none, u"Adresse invalide : b@mairie"_s},
        {u"a@x.fr,b@x.fr;c@x.fr"_s, false, none, u"Choisissez au moins un jour de surveillance."_s},
        {u"a@x.fr,b@x.fr;c@x.fr"_s, true, none, std::nullopt},
        {u"a@x.fr\nb@x.fr"_s, false, {7}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.addresses.toStdString());
        // Each row starts from a fresh form, so no field carries over from the row before.
        KioskAlertForm form;
        form.addresses = c.addresses;
        form.allDay = c.allDay;
        form.days = c.days;
        EXPECT_EQ(form.problem(), c.problem);
    }
}

// readKioskTime reads only "hours:minutes" with digits on both sides, one digit allowed.
// Out-of-range parts are clamped, so 25:70 gives 23:59, -1:-3 gives 00:00 and 24:00 gives 23:00.
// Three parts, a missing colon, letters, an empty hour, a number or null give nullopt.
TEST(KioskAlertForm, TimesReadFromAKiosk)
{
    const struct
    {
        Json value;
        std::optional<QTime> time;
    } cases[] = {
        {"07:30", QTime(7, 30)}, {"7:5", QTime(7, 5)},    {"25:70", QTime(23, 59)},
        {"-1:-3", QTime(0, 0)},  {"24:00", QTime(23, 0)}, {"08:15:00", std::nullopt},
        {"0815", std::nullopt},  {"a:15", std::nullopt},  {":15", std::nullopt},
        {730, std::nullopt},     {nullptr, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(readKioskTime(c.value), c.time);
    }
}

// prefilled(state) returns a copy of the form. Each field the report holds with a usable value
// replaces the typed one; the other fields keep what was typed. The copy flag is the exception: it
// always follows the report.
TEST(KioskAlertForm, PrefillFromAKioskReport)
{
    KioskAlertForm start;
    start.addresses = u"typed@x.fr"_s;
    start.group = u"Mairie"_s;
    start.from = QTime(8, 0);
    start.to = QTime(19, 0);
    start.copy = true;
    // with() copies start and applies a change, so each expected form states only what differs
    // from start.
    const auto with = [&](auto change) {
        KioskAlertForm form = start;
        change(form);
        return form;
    };
    struct Case
    {
        const char *name;
        Json state;
        KioskAlertForm expected;
    };
    const Case cases[] = {
        {"whole report",
         {{"enabled", true},
          {"emails", {"a@x.fr", 3, "b@x.fr"}},
          {"group", "Annexe"},
          {"delayMin", 30.9},
          {"from", "06:45"},
          {"to", "21:15"},
          {"days", "12345"},
          {"copyVitrel", true}},
         with([](KioskAlertForm &f) {
             // The non-string entry 3 is skipped, and the kept addresses are joined with ", ".
             f.addresses = u"a@x.fr, b@x.fr"_s;
             f.group = u"Annexe"_s;
             // A real delay of 30.9 is truncated to 30, not rounded.
             f.delayMin = 30;
             f.from = QTime(6, 45);
             f.to = QTime(21, 15);
             f.days = {1, 2, 3, 4, 5};
         })},
        {"all day, midnight to midnight",
         {{"from", "00:00"}, {"to", "00:00"}},
         with([](KioskAlertForm &f) {
             // From 00:00 to 00:00 reads as all day.
             f.allDay = true;
             f.from = QTime(0, 0);
             f.to = QTime(0, 0);
             // The report has no copyVitrel key, so copy turns false even though start had it
             // true.
             f.copy = false;
         })},
        {"all day to 24:00 keeps the to time",
         {{"from", "00:00"}, {"to", "24:00"}},
         with([](KioskAlertForm &f) {
             // From 00:00 to 24:00 is also all day. The to field keeps the typed 19:00 instead of
             // reading 24:00.
             f.allDay = true;
             f.from = QTime(0, 0);
             f.copy = false;
         })},
        {"24:00 after another start",
         {{"from", "09:00"}, {"to", "24:00"}},
         with([](KioskAlertForm &f) {
             // When the start is not midnight, 24:00 sets neither allDay nor the to field.
             f.from = QTime(9, 0);
             f.copy = false;
         })},
        {"a delay no chip offers is kept",
         {{"delayMin", 20}, {"copyVitrel", false}},
         with([](KioskAlertForm &f) {
             // A delay of 20 is taken as it is, not moved to a nearby offered value.
             f.delayMin = 20;
             f.copy = false;
         })},
        {"days", {{"days", "135"}, {"copyVitrel", true}}, with([](KioskAlertForm &f) {
             // The day string 135 becomes the set {1, 3, 5}.
             f.days = {1, 3, 5};
         })},
        {"values of other types leave their fields",
         {{"emails", "a@x.fr"},
          {"group", ""},
          {"delayMin", "30"},
          {"from", "x"},
          {"to", 5},
          {"days", ""},
          {"copyVitrel", "true"}},
         with([](KioskAlertForm &f) { f.copy = false; })},
        {"empty emails array empties the field",
         {{"emails", Json::array()}},
         with([](KioskAlertForm &f) {
             // Any emails array replaces the field, so an empty one clears it. An empty group or
             // day string, by contrast, leaves its field.
             f.addresses.clear();
             f.copy = false;
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds the state from its JSON and prefills a copy of the same start form.
        const KioskAlertForm got = start.prefilled(KioskAlertState(c.state));
        // The fields are compared one by one, so a failure names the field that differs.
        EXPECT_EQ(got.addresses, c.expected.addresses);
        EXPECT_EQ(got.group, c.expected.group);
        EXPECT_EQ(got.delayMin, c.expected.delayMin);
        EXPECT_EQ(got.allDay, c.expected.allDay);
        EXPECT_EQ(got.from, c.expected.from);
        EXPECT_EQ(got.to, c.expected.to);
        EXPECT_EQ(got.days, c.expected.days);
        EXPECT_EQ(got.copy, c.expected.copy);
    }
}

// line() gives the one-line summary of the alert state.
TEST(KioskAlertForm, StateLines)
{
    // The zone is fixed because the line shows a UTC instant in local time, here one hour later.
    const test::ScopedTimeZone paris("Europe/Paris");
    const Json on{{"enabled", true}, {"emails", {"a@x.fr", "b@x.fr"}}};
    // update() overwrites the base keys with the row's keys, so each row adds only its result
    // fields to an enabled report.
    const auto report = [&](Json more) {
        Json state = on;
        state.update(more);
        return state;
    };
    const struct
    {
        const char *name;
        Json state;
        QString line;
    } cases[] = {
        {"not enabled", {{"enabled", false}, {"emails", {"a@x.fr"}}}, u"Alertes non réglées"_s},
        {"enabled not true", {{"enabled", "true"}}, u"Alertes non réglées"_s},
        {"empty object", Json::object(), u"Alertes non réglées"_s},
        {"ok at 09:05 on 3 March",
         report({{"lastResult", "ok"}, {"lastOkAt", "2026-03-03T08:05:00Z"}}),
         u"Alertes vers a@x.fr, b@x.fr · dernier signe de vie reçu par le site le 03/03 à 09:05"_s},
        {"ok without a time", report({{"lastResult", "ok"}, {"lastOkAt", "hier"}}),
         u"Alertes vers a@x.fr, b@x.fr"_s},
        {"offline", report({{"lastResult", "offline"}}),
         u"Alertes vers a@x.fr, b@x.fr · pas d'Internet au dernier essai"_s},
        {"missing", on, u"Alertes vers a@x.fr, b@x.fr · premier signe de vie en cours"_s},
        {"null", report({{"lastResult", nullptr}}),
         u"Alertes vers a@x.fr, b@x.fr · premier signe de vie en cours"_s},
        {"another word", report({{"lastResult", "quota"}}),
         u"Alertes vers a@x.fr, b@x.fr · réponse inattendue du site (quota)"_s},
        {"no emails array",
         {{"enabled", true}, {"emails", "a@x.fr"}},
         u"Alertes vers  · premier signe de vie en cours"_s},
    };
    // The rows show what line() does. enabled counts only as JSON true. An unreadable lastOkAt
    // drops the time part. A missing or null lastResult reads as a first check in progress. An
    // unknown word is quoted in parentheses. A non-array emails value leaves the address list
    // empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KioskAlertState(c.state).line(), c.line);
    }
}

// The kiosks' flags (alerts on, copy to the maker, mail settings in place, a password kept)
// count only for the JSON value true.
TEST(KioskForms, FlagsCountOnlyWhenTrue)
{
    // flags() gives all four flags the same value, so one row checks every flag reader at once.
    const auto flags = [](const Json &value) {
        return Json{{"enabled", value},
                    {"copyVitrel", value},
                    {"configured", value},
                    {"hasPassword", value}};
    };
    const struct
    {
        Json state;
        bool on;
    } cases[] = {
        {flags(true), true},          {flags(false), false},
        {flags("true"), false},       {flags(1), false},
        {flags(nullptr), false},      {Json::object(), false},
        {Json::array({true}), false}, {Json(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state.dump());
        // Both state types read the same object, each through its own keys. The string "true", 1,
        // null, a missing key, an array and a null document all give false.
        const KioskAlertState alerts(c.state);
        const KioskMailState mail(c.state);
        EXPECT_EQ(alerts.enabled(), c.on);
        EXPECT_EQ(alerts.copy(), c.on);
        EXPECT_EQ(mail.configured(), c.on);
        EXPECT_EQ(mail.hasPassword(), c.on);
    }
}

// request() builds the mail settings object, with a fixed key order.
TEST(KioskMailForm, BodyKeysInOrder)
{
    KioskMailForm form;
    form.host = u" smtp.mairie.fr "_s;
    form.port = u" 2525 "_s;
    form.security = KioskMailForm::kSsl;
    form.fromAddress = u" borne@mairie.fr "_s;
    // The password is kept byte for byte; every other text field is trimmed.
    form.password = u"  mot de passe  "_s;
    form.fromName = u" Mairie "_s;
    form.replyTo = u"  "_s;
    // A blank login is the sender; the password goes untrimmed; an empty reply-to is sent.
    EXPECT_EQ(form.request().toJson().dump(),
              R"({"host":"smtp.mairie.fr","port":2525,"security":"ssl",)"
              R"("fromAddress":"borne@mairie.fr","username":"borne@mairie.fr",)"
              R"("password":"  mot de passe  ","fromName":"Mairie","replyTo":""})");
    // A login that is given is trimmed and sent. Clearing the password removes the password key
    // from the object. A port that is not a number is sent as 0.
    form.username = u" compte "_s;
    form.password.clear();
    form.port = u"x"_s;
    EXPECT_EQ(form.request().toJson().dump(),
              R"({"host":"smtp.mairie.fr","port":0,"security":"ssl",)"
              R"("fromAddress":"borne@mairie.fr","username":"compte","fromName":"Mairie",)"
              R"("replyTo":""})");
}

// prefilled() never reads a password from a report, so the password the user typed survives every
// prefill.
TEST(KioskMailForm, PrefillNeverTouchesThePassword)
{
    KioskMailForm start;
    start.host = u"old"_s;
    start.password = u"typed"_s;
    start.username = u"someone"_s;
    start.replyTo = u"r@x.fr"_s;
    // The report carries a password key and a real port of 465.0, to show the first is ignored and
    // the second becomes the text 465.
    const Json full{{"configured", true},        {"hasPassword", true},
                    {"host", "smtp.x.fr"},       {"port", 465.0},
                    {"security", "ssl"},         {"fromAddress", "borne@x.fr"},
                    {"username", "borne@x.fr"},  {"fromName", "Mairie"},
                    {"replyTo", "accueil@x.fr"}, {"password", "never reported"}};
    KioskMailForm got = start.prefilled(KioskMailState(full));
    EXPECT_EQ(got.host, u"smtp.x.fr"_s);
    EXPECT_EQ(got.port, u"465"_s);
    EXPECT_EQ(got.security, u"ssl"_s);
    EXPECT_EQ(got.fromAddress, u"borne@x.fr"_s);
    // A login equal to the sender is shown blank. This mirrors request(), which sends the sender
    // when the login is blank.
    EXPECT_EQ(got.username, QString()); // equal to the sender
    EXPECT_EQ(got.fromName, u"Mairie"_s);
    EXPECT_EQ(got.replyTo, u"accueil@x.fr"_s);
    EXPECT_EQ(got.password, u"typed"_s);

    // Unlike the alert form, keys missing from this report clear host, sender and reply-to.
    // Without a port, the port follows the security setting: tls maps to starttls, which takes
    // 587.
    got = start.prefilled(
        KioskMailState({{"configured", true}, {"security", "tls"}, {"username", "compte"}}));
    EXPECT_EQ(got.host, QString());
    EXPECT_EQ(got.port, u"587"_s);
    EXPECT_EQ(got.security, u"starttls"_s);
    EXPECT_EQ(got.fromAddress, QString());
    EXPECT_EQ(got.username, u"compte"_s);
    EXPECT_EQ(got.replyTo, QString());
    EXPECT_EQ(got.password, u"typed"_s);
}

// The presets come in a fixed order, each with a port and a security mode. Exactly two carry a
// note, and every host is filled.
TEST(KioskMailForm, PresetsSecurityAndFieldRules)
{
    const QList<KioskMailPreset> &presets = kioskMailPresets();
    // ASSERT rather than EXPECT, so the loop below never indexes past the list.
    ASSERT_EQ(presets.size(), 6);
    const struct
    {
        QString label;
        int port;
        QString security;
        bool note;
    } expected[] = {
        {u"Microsoft 365"_s, 587, u"starttls"_s, true},
        {u"Gmail / Google Workspace"_s, 465, u"ssl"_s, true},
        {u"OVH"_s, 465, u"ssl"_s, false},
        {u"IONOS"_s, 587, u"starttls"_s, false},
        {u"Orange"_s, 465, u"ssl"_s, false},
        {u"Infomaniak"_s, 465, u"ssl"_s, false},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].label.toStdString());
        EXPECT_EQ(presets[i].label, expected[i].label);
        EXPECT_EQ(presets[i].port, expected[i].port);
        EXPECT_EQ(presets[i].security, expected[i].security);
        EXPECT_EQ(presets[i].note.has_value(), expected[i].note);
        EXPECT_FALSE(presets[i].host.isEmpty());
    }

    // portForSecurity swaps only a standard port of the other mode: 587 becomes 465 for ssl, and
    // 465 becomes 587 for starttls. That port is compared after trimming and returned trimmed. Any
    // other port comes back exactly as typed, spaces included.
    const struct
    {
        QString security;
        QString port;
        QString result;
    } switches[] = {
        {u"ssl"_s, u"587"_s, u"465"_s},        {u"ssl"_s, u" 587 "_s, u"465"_s},
        {u"ssl"_s, u"2525"_s, u"2525"_s},      {u"starttls"_s, u"465"_s, u"587"_s},
        {u"starttls"_s, u"587"_s, u"587"_s},   {u"ssl"_s, u"465"_s, u"465"_s},
        {u"starttls"_s, u" 25 "_s, u" 25 "_s},
    };
    for (const auto &c : switches) {
        SCOPED_TRACE((c.security + u' ' + c.port).toStdString());
        EXPECT_EQ(portForSecurity(c.security, c.port), c.result);
    }

    // An empty optional means the field has no problem.
    const std::optional<QString> ok;
    const QString fill = u"À remplir"_s;
    const QString invalid = u"Invalide"_s;
    const QString badAddress = u"Adresse e-mail invalide"_s;
    EXPECT_EQ(kioskServerProblem(u"  "_s), fill);
    EXPECT_EQ(kioskServerProblem(u" smtp.x.fr "_s), ok);
    // A valid port, once trimmed, is a number from 1 to 65535. An empty, blank or partly numeric
    // text is invalid.
    const struct
    {
        QString port;
        std::optional<QString> problem;
    } ports[] = {{u"0"_s, invalid},  {u"65536"_s, invalid}, {u""_s, invalid}, {u"  "_s, invalid},
                 {u"4x"_s, invalid}, {u"65535"_s, ok},      {u"1"_s, ok},     {u" 587 "_s, ok}};
    for (const auto &c : ports) {
        SCOPED_TRACE(c.port.toStdString());
        EXPECT_EQ(kioskPortProblem(c.port), c.problem);
    }
    // The sender is required and must match the mail pattern. A blank reply-to passes. A comma
    // also passes, because the mail pattern allows it.
    EXPECT_EQ(kioskSenderProblem(u" "_s), fill);
    EXPECT_EQ(kioskSenderProblem(u"borne@mairie"_s), badAddress);
    EXPECT_EQ(kioskSenderProblem(u" borne@mairie.fr "_s), ok);
    EXPECT_EQ(kioskReplyToProblem(u"  "_s), ok);
    EXPECT_EQ(kioskReplyToProblem(u"accueil"_s), badAddress);
    EXPECT_EQ(kioskReplyToProblem(u"a,b@mairie.fr"_s), ok);
}

// The mail state line is built like the alert line.
TEST(KioskMailForm, StateLines)
{
    const test::ScopedTimeZone paris("Europe/Paris");
    // Every row that uses report() starts from a configured state with a sender.
    const Json set{{"configured", true}, {"fromAddress", "borne@x.fr"}};
    const auto report = [&](Json more) {
        Json state = set;
        state.update(more);
        return state;
    };
    const struct
    {
        const char *name;
        Json state;
        QString line;
    } cases[] = {
        {"not configured",
         {{"configured", false}, {"fromAddress", "borne@x.fr"}},
         u"Envoi par e-mail non réglé"_s},
        {"empty object", Json::object(), u"Envoi par e-mail non réglé"_s},
        {"configured only", set, u"Réglée : borne@x.fr"_s},
        {"no sender", {{"configured", true}}, u"Réglée : "_s},
        {"success and pending", report({{"lastSuccessAt", "2026-03-03T08:05:00Z"}, {"pending", 3}}),
         u"Réglée : borne@x.fr · dernier envoi réussi le 03/03 à 09:05 · 3 en attente"_s},
        {"error before the success",
         report({{"lastSuccessAt", "2026-03-03T08:05:00Z"},
                 {"lastError", "Refusé"},
                 {"lastErrorAt", "2026-03-02T08:05:00Z"}}),
         u"Réglée : borne@x.fr · dernier envoi réussi le 03/03 à 09:05"_s},
        {"error at the same time",
         report({{"lastSuccessAt", "2026-03-03T08:05:00Z"},
                 {"lastError", "Refusé"},
                 {"lastErrorAt", "2026-03-03T09:05:00+01:00"}}),
         u"Réglée : borne@x.fr · dernier envoi réussi le 03/03 à 09:05"_s},
        {"error after the success",
         report({{"lastSuccessAt", "2026-03-03T08:05:00Z"},
                 {"pending", 0},
                 {"lastError", "Boîte pleine"},
                 {"lastErrorAt", "2026-03-04T17:30:00Z"}}),
         u"Réglée : borne@x.fr · dernier envoi réussi le 03/03 à 09:05 · dernière erreur "
         u"(04/03 à 18:30) : Boîte pleine"_s},
        {"error without success",
         report({{"lastError", "Refusé"},
                 {"lastErrorAt", "2026-03-04T17:30:00Z"},
                 {"lastSuccessAt", nullptr}}),
         u"Réglée : borne@x.fr · dernière erreur (04/03 à 18:30) : Refusé"_s},
        {"error without its time", report({{"lastError", "Refusé"}}), u"Réglée : borne@x.fr"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KioskMailState(c.state).line(), c.line);
    }
}

// kioskOneLineProblem refuses line feed, carriage return, tab, NUL, C1 controls and the Unicode
// line separator. Accents, a typographic apostrophe, spaces and the empty text pass.
TEST(KioskMailForm, OneLineFieldsRefuseLineBreaksAndControls)
{
    const std::optional<QString> ok;
    const QString refused = u"Sans retour à la ligne ni caractère de contrôle"_s;
    const struct
    {
        const char *name;
        QString text;
        std::optional<QString> problem;
    } cases[] = {
        {"plain", u"smtp.valbrune.fr"_s, ok},
        {"accents, apostrophe and spaces", u"Mairie d’Écouché"_s, ok},
        {"empty", u""_s, ok},
        {"CR LF and a command", u"smtp.valbrune.fr\r\nRCPT TO:<x@y.fr>"_s, refused},
        {"CR LF and a header", u"Mairie\r\nBcc: tous@y.fr"_s, refused},
        {"line feed alone", u"Mairie\nBcc: tous@y.fr"_s, refused},
        {"tab", u"Mairie\tX"_s, refused},
        {"NUL", QStringLiteral("Mairie") + QChar(0) + u"X"_s, refused},
        {"next line (C1)", QStringLiteral("Mairie") + QChar(0x85) + u"X"_s, refused},
        {"line separator", QStringLiteral("Mairie") + QChar(0x2028) + u"X"_s, refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kioskOneLineProblem(c.text), c.problem);
    }
    // The server check applies the one-line rule too. A text that is blank once trimmed reports
    // the fill message first, so emptiness is checked before control characters.
    EXPECT_EQ(kioskServerProblem(u"smtp.valbrune.fr\r\nRCPT TO:<x@y.fr>"_s), refused);
    EXPECT_EQ(kioskServerProblem(u" \r\n "_s), u"À remplir"_s);
}

// A kiosk gone wrong reports 100,000 addresses and texts of a megabyte: the forms and the lines
// take a bounded part of them, the cut marked with "…".
TEST(KioskForms, ReportsBeyondWhatAKioskKeepsAreCut)
{
    // The report is of megabyte texts and 100,000 addresses, well beyond what the forms keep.
    const std::string huge(1'000'000, 'a');
    Json many = Json::array();
    for (int i = 0; i < 100'000; ++i)
        many.push_back(test::numbered("a", i, "@x.fr"));
    const Json alerts{{"enabled", true}, {"emails", many}, {"group", huge}, {"lastResult", huge}};
    const Json mail{{"configured", true},  {"host", huge},
                    {"fromAddress", huge}, {"username", std::string(1'000'000, 'b')},
                    {"fromName", huge},    {"replyTo", huge},
                    {"lastError", huge},   {"lastErrorAt", "2026-03-03T08:05:00Z"}};

    // Both forms are prefilled from fresh defaults, so every kept text comes from the report.
    const KioskAlertForm alertForm = KioskAlertForm().prefilled(KioskAlertState(alerts));
    const KioskMailForm mailForm = KioskMailForm().prefilled(KioskMailState(mail));
    // Each row pairs a kept text with its ceiling. The address field is held to 220 characters.
    const struct
    {
        const char *name;
        QString text;
        qsizetype limit;
    } cut[] = {
        {"alert addresses", alertForm.addresses, 11 * 20},
        {"site name", alertForm.group, KioskAlertForm::kMaxGroupLength},
        {"alert line", KioskAlertState(alerts).line(), 2000},
        {"server", mailForm.host, 256},
        {"sender", mailForm.fromAddress, 256},
        {"user name", mailForm.username, 256},
        {"display name", mailForm.fromName, KioskMailForm::kMaxNameLength},
        {"reply-to", mailForm.replyTo, 256},
        {"mail line", KioskMailState(mail).line(), 2000},
    };
    for (const auto &c : cut) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(c.text.size(), c.limit);
        // A cut ends with the ellipsis. In the alert line the unknown result sits in parentheses,
        // so there the ellipsis is followed by ")".
        EXPECT_TRUE(c.text.endsWith(u"…"_s) || c.text.endsWith(u"…)"_s))
            << c.text.right(20).toStdString();
    }
    // The kept addresses are the first ones in report order, joined with ", ".
    EXPECT_TRUE(alertForm.addresses.startsWith(u"a0@x.fr, a1@x.fr, "_s));
    EXPECT_EQ(kioskEmailList(alertForm.addresses).size(), 11);
}

// What the screens keep of a kiosk's report reads exactly as the whole report: the same lines
// and the same forms, whatever its texts (cut in the middle of a character or not) and lists hold,
// and a report of megabytes is kept in a few kilobytes.
TEST(KioskForms, TheBoundedReportReadsAsTheWholeOne)
{
    const std::string huge(1'000'000, 'a');
    // Three bytes a character: the bound falls in the middle of one.
    std::string euros;
    for (int i = 0; i < 2000; ++i)
        euros += "€";
    // The address list is far longer than the forms keep, to test bounding of long lists.
    Json many = Json::array();
    for (int i = 0; i < 100'000; ++i)
        many.push_back(test::numbered("a", i, "@x.fr"));
    // A number, a null and an object come ahead of the addresses. Whatever bounding does with
    // them, the forms read from both reports must still match.
    Json mixed = Json::array({1, nullptr, Json::object()});
    for (int i = 0; i < 20; ++i)
        mixed.push_back(test::numbered("m", i, "@x.fr"));
    const struct
    {
        const char *name;
        Json alerts;
        Json mail;
    } cases[] = {
        {"as a kiosk reports",
         {{"enabled", true},
          {"emails", {"it@mairie.fr", "accueil@mairie.fr"}},
          {"group", "Mairie"},
          {"delayMin", 20},
          {"from", "08:30"},
          {"to", "24:00"},
          {"days", "135"},
          {"copyVitrel", true},
          {"lastResult", "ok"},
          {"lastOkAt", "2026-03-03T08:05:00Z"}},
         {{"configured", true},
          {"host", "smtp.mairie.fr"},
          {"port", 465},
          {"security", "ssl"},
          {"fromAddress", "borne@mairie.fr"},
          {"username", "borne"},
          {"hasPassword", true},
          {"lastSuccessAt", "2026-03-03T08:05:00Z"},
          {"pending", 2}}},
        {"gone wrong",
         {{"enabled", true}, {"emails", many}, {"group", huge}, {"lastResult", huge}},
         {{"configured", true},
          {"host", huge},
          {"fromAddress", euros},
          {"fromName", euros},
          {"lastError", huge},
          {"lastErrorAt", "2026-03-03T08:05:00Z"}}},
        {"lists of other values, an unexpected result",
         {{"enabled", true},
          {"emails", mixed},
          {"lastResult", {{"code", 7}, {"detail", euros}, {"list", {1, 2, 3}}}}},
         {{"configured", true}, {"fromAddress", euros}}},
    };
    // The zone is set once, before the loop, because the lines show local times.
    const test::ScopedTimeZone paris("Europe/Paris");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // kioskBounded returns a smaller copy of a report. States built from the copy and from the
        // whole report must give equal lines and equal prefilled forms.
        const Json keptAlerts = kioskBounded(c.alerts);
        const Json keptMail = kioskBounded(c.mail);
        const KioskAlertState alerts(keptAlerts);
        const KioskMailState mail(keptMail);
        const KioskAlertState wholeAlerts(c.alerts);
        const KioskMailState wholeMail(c.mail);
        EXPECT_EQ(alerts.line(), wholeAlerts.line());
        EXPECT_EQ(KioskAlertForm().prefilled(alerts), KioskAlertForm().prefilled(wholeAlerts));
        EXPECT_EQ(mail.line(), wholeMail.line());
        EXPECT_EQ(KioskMailForm().prefilled(mail), KioskMailForm().prefilled(wholeMail));
        // Even the megabyte case must serialize, both reports together, to under 20,000 bytes.
        EXPECT_LT(keptAlerts.dump().size() + keptMail.dump().size(), 20'000u);
    }
}

} // namespace
} // namespace vp
