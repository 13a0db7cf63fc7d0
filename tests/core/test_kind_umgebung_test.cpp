// This test program started again by a test (a child with a filter of its
// own) runs the tests its filter names in a sharded run too: gtest's shard
// variables of the parent's run are not passed on, everything else is.
#include "common/test_support.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

TEST(TestKindUmgebung, OhneDieShardVariablen)
{
    const char* const namen[] = {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE",
                                 "LUNQAR_TEST_KINDPROBE"};
    std::vector<std::pair<const char*, std::optional<QByteArray>>> vorher;
    for (const char* n : namen)
        vorher.emplace_back(n, qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt);
    qputenv("GTEST_SHARD_INDEX", "1");
    qputenv("GTEST_TOTAL_SHARDS", "4");
    qputenv("GTEST_SHARD_STATUS_FILE", "/nirgends/status");
    qputenv("LUNQAR_TEST_KINDPROBE", "bleibt");
    const QProcessEnvironment env = lunqar::test::testKindUmgebung();
    for (const auto& [n, wert] : vorher) {
        if (wert)
            qputenv(n, *wert);
        else
            qunsetenv(n);
    }
    EXPECT_FALSE(env.contains(QStringLiteral("GTEST_SHARD_INDEX")));
    EXPECT_FALSE(env.contains(QStringLiteral("GTEST_TOTAL_SHARDS")));
    EXPECT_FALSE(env.contains(QStringLiteral("GTEST_SHARD_STATUS_FILE")));
    EXPECT_EQ(env.value(QStringLiteral("LUNQAR_TEST_KINDPROBE")), QStringLiteral("bleibt"));
    EXPECT_EQ(env.value(QStringLiteral("LUNQAR_SETTINGS")), qEnvironmentVariable("LUNQAR_SETTINGS"));
}

} // namespace
