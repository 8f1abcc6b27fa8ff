// The table of kinds: every kind reachable by its id and, as read back from a programme, by its
// wire name; the rows that other rows and the modules rely on filled in.
#include "models/item_kind.h"
#include "models/playlist_item.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace vp {
namespace {

PlaylistItem readBack(const ItemKind &kind)
{
    return PlaylistItem::fromJson(Json{{"id", "a"}, {"type", kind.wire}});
}

TEST(ItemKinds, EachKindIsFoundByItsIdAndByWhatItsItemsSay)
{
    QSet<QString> names;
    for (const ItemKind &kind : ItemKind::all()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(&ItemKind::of(kind.id), &kind);
        names.insert(QString::fromLatin1(kind.name));
        const ItemKind *read = ItemKind::of(readBack(kind));
        ASSERT_NE(read, nullptr);
        if (kind.id == KindId::unsplash) {
            // A free photo is an image like any other once added.
            EXPECT_EQ(read->id, KindId::media);
        } else {
            EXPECT_EQ(read->id, kind.id);
        }
        EXPECT_EQ(kind.isModule(), readBack(kind).type == PlaylistItemType::unknown);
    }
    EXPECT_EQ(names.size(), static_cast<qsizetype>(kKindCount));
}

TEST(ItemKinds, ModulesSayWhereTheirSettingsLive)
{
    for (const ItemKind &kind : ItemKind::all()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.isModule(), kind.settingsKey != nullptr);
        // Every round-screen module keeps its settings in the same place.
        if (kind.isModule() && kind.round) {
            EXPECT_STREQ(kind.settingsKey, kRoundSettingsKey);
        }
        if (kind.flatForm) {
            const ItemKind &flat = *kind.flatForm();
            EXPECT_EQ(flat.family, kind.family);
            EXPECT_FALSE(flat.round);
        }
    }
}

TEST(ItemKinds, UnknownItemsHaveNoKind)
{
    EXPECT_EQ(ItemKind::ofRawType(u"pong"), nullptr);
    EXPECT_EQ(ItemKind::ofRawType(u"text"), nullptr) << "a wire type is not a raw type";
    EXPECT_EQ(ItemKind::of(PlaylistItem{.type = PlaylistItemType::unknown}), nullptr);
    EXPECT_EQ(rawTypeOf(KindId::roundDay), QStringLiteral("round_day"));
    EXPECT_EQ(rawTypeOf(KindId::qrCode), QStringLiteral("qr_code"));
}

} // namespace
} // namespace vp
