#include "memo/special/core/special_marks.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using special::OpenKind;

TEST(OpenKindOf, FirstMatchingTestDecides) {
    struct Case {
        QString title;
        OpenKind kind;
    } cases[] = {
        {u"♪会議の録音"_qs, OpenKind::PlaySound},
        {u"☆表計算"_qs, OpenKind::OpenFile},
        {u"≡地図"_qs, OpenKind::OpenFile},
        {u"★リンク集"_qs, OpenKind::Hyper},
        // ★ is tested before 〆, so a hyper memo mentioning a deadline stays one.
        {u"★〆報告書"_qs, OpenKind::Hyper},
        // The sound and file marks count before the schedule mark too.
        {u"♪〆録音"_qs, OpenKind::PlaySound},
        {u"☆〆"_qs, OpenKind::OpenFile},
        {u"〆報告書"_qs, OpenKind::Schedule},
        {u"報告書〆切"_qs, OpenKind::Schedule},
        {u"報告書〆"_qs, OpenKind::Schedule},
        // Only the schedule mark counts away from the front.
        {u"歌♪"_qs, OpenKind::ShowOnly},
        {u"メモ☆"_qs, OpenKind::ShowOnly},
        {u" ♪"_qs, OpenKind::ShowOnly},
        {u"買い物"_qs, OpenKind::ShowOnly},
        {QString(), OpenKind::ShowOnly},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::OpenKindOf(c.title), c.kind) << c.title.toStdString();
    }
}

}  // namespace
