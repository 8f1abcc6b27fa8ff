#pragma once

// A fixture for the dialogs that look something up: a fake web host on loopback that every
// lookup client of the services points at (dummy keys, short limits), the item dialogs
// registered, and a driver with the search area's controls read as a user sees them.
//
//     class StationDialogTest : public test::SearchDialogFixture {};
//     host.setReply("GET", "/v1/coverage/sncf/places", WebReply::json(...));
//     driver.openEntry(dialogs, KindId::sncf, std::nullopt);
//     search(u"stationQuery"_s, u"Rennes"_s);
//     EXPECT_EQ(hits(), (QStringList{u"Rennes"_s}));

#include "app_services.h"
#include "support/fake_services.h"
#include "support/fake_web_host.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/card_row.h"
#include "ui/kit/list_row.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace vp::test {

class SearchDialogFixture : public ::testing::Test
{
  public:
    SearchDialogFixture() : services(fakeServices())
    {
        services->apiKeys = lookupKeys(host.hostSetting());
        services->lookups = loopbackLookups(std::chrono::milliseconds(2000));
        registerItemDialogs(dialogs, *services);
    }

    // The place search answers one place: "Port de Saint-Malo", "Quai Saint-Louis", id "p-port".
    void answerOnePlace()
    {
        host.setReply("POST", "/v1/places:searchText",
                      WebReply::json({{"places",
                                       {{{"id", "p-port"},
                                         {"displayName", {{"text", "Port de Saint-Malo"}}},
                                         {"formattedAddress", "Quai Saint-Louis"}}}}}));
    }

    // Types `query` in the field `queryName`, presses the search button and waits for the end of
    // the search.
    void search(const QString &queryName, const QString &query)
    {
        driver.type(queryName, query);
        driver.press(QStringLiteral("searchButton"));
        waitIdle();
    }

    void waitIdle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return searchButton()->isEnabled(); }, 10000));
    }

    QPushButton *searchButton() { return driver.find<QPushButton>(QStringLiteral("searchButton")); }

    // Each listed hit as "title" or "title | subtitle", in order.
    QStringList hits()
    {
        QStringList tiles;
        for (int i = 0;; ++i) {
            auto *row = driver.dialog()->findChild<ListRow *>(QStringLiteral("searchHit%1").arg(i));
            if (!row) break;
            if (!row->isVisibleTo(driver.dialog())) continue;
            tiles << (row->subtitle().isEmpty()
                          ? row->title()
                          : row->title() + QStringLiteral(" | ") + row->subtitle());
        }
        return tiles;
    }

    // The red text, or none while it is hidden.
    std::optional<QString> error()
    {
        auto *label = driver.find<QLabel>(QStringLiteral("searchError"));
        if (!label->isVisibleTo(driver.dialog())) return std::nullopt;
        return label->text();
    }

    // A card's title and subtitle as "title | subtitle" ("title" without one), or none while
    // there is no such card in view.
    std::optional<QString> card(const QString &name = QStringLiteral("chosenCard"))
    {
        auto *card = driver.dialog()->findChild<CardRow *>(name);
        if (!card || !card->isVisibleTo(driver.dialog())) return std::nullopt;
        if (card->subtitle().isEmpty()) return card->title();
        return card->title() + QStringLiteral(" | ") + card->subtitle();
    }

    bool canSave() { return driver.find<QPushButton>(QStringLiteral("saveButton"))->isEnabled(); }

    // Saves and gives the item as the player gets it, or "nothing".
    std::string saved()
    {
        driver.press(QStringLiteral("saveButton"));
        const std::optional<PlaylistItem> item = driver.result();
        if (!item) return "nothing";
        return item->toJson(services->apiKeys).dump();
    }

    FakeWebHost host;
    std::unique_ptr<AppServices> services;
    DialogRegistry dialogs;
    ItemDialogDriver driver;
};

} // namespace vp::test
