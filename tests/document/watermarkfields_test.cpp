#include "document/watermarkfields.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

// The reader looks each element up by name alone, whatever the record's
// kind, and takes the first entry of that name: entries that several kinds
// (or the earlier names) share must therefore read alike. Size references are
// the exception the reader resolves by their order.
TEST(WatermarkFields, ANameSeveralListsHoldReadsTheSameWayInAll)
{
    std::map<std::string, const WatermarkField *> first;
    size_t shared = 0;
    for (const WatermarkFields &list : everyWatermarkFieldList()) {
        for (const WatermarkField &field : list) {
            const auto [it, added] = first.emplace(field.element, &field);
            if (added || field.kind == FieldKind::SizeReference)
                continue;
            ++shared;
            const WatermarkField &earlier = *it->second;
            EXPECT_EQ(field.kind, earlier.kind) << field.element;
            EXPECT_TRUE(field.member == earlier.member) << field.element;
            EXPECT_EQ(field.read, earlier.read) << field.element;
        }
    }
    // Text, ShadowColor, ResizeWidth and the other sizes at least.
    EXPECT_GE(shared, 4u);
}
