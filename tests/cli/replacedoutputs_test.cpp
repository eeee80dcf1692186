/*
 * Sends a series of writes through one tracker, where each answer depends on the writes before it.
 */
#include "cli/replacedoutputs.h"

#include <gtest/gtest.h>

TEST(ReplacedOutputs, TellsFilesFromBeforeAndFromEarlierPhotosApart)
{
    ReplacedOutputs outputs({QStringLiteral("/out/old.jpg"), QStringLiteral("/out/./kept.jpg")});
    const struct {
        const char *file;
        bool replaced;
    } writes[] = {
        {"/out/new.jpg", false}, {"/out/old.jpg", true}, // there before the run
        {"/out//old.jpg", true},                         // and then written again by a later photo
        {"/out/new.jpg", true},  {"/out/other.jpg", false},
    };
    for (const auto &w : writes)
        EXPECT_EQ(outputs.wrote(QString::fromUtf8(w.file)), w.replaced) << w.file;
    // Only the first write of old.jpg counts here. Its second write and that of new.jpg count as
    // in the run.
    EXPECT_EQ(outputs.fromBefore(), 1);
    EXPECT_EQ(outputs.inRun(), 2);
}
