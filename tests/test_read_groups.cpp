// SPDX-License-Identifier: GPL-3.0-or-later
// Which registers one request reads together.
#include "link/read_groups.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <string>
#include <vector>

namespace {

ReadSlot Word(int32_t address, int32_t slave = 1, uint8_t function = 3) {
    return {slave, function, address, 1, true};
}
ReadSlot DWord(int32_t address, int32_t slave = 1) {
    return {slave, 3, address, 2, true};
}
ReadSlot NotPolled(int32_t address) {
    return {1, 3, address, 1, false};
}

// The plan written as text: one "address+words:slot,slot" per group in
// group order, then "/" and the slots read alone.
std::string Describe(const ReadPlan& plan, size_t slotCount) {
    std::string text;
    for (int g = 0; g < plan.groupCount; ++g) {
        const ReadGroup& group = plan.groups[size_t(g)];
        if (!text.empty()) text += " ";
        text += std::to_string(group.address) + "+" + std::to_string(group.wordCount) + ":";
        bool firstMember = true;
        for (size_t slot = 0; slot < slotCount; ++slot) {
            // Members is a bit mask indexed by slot, so bit 2 set means slot 2 belongs to this
            // group.
            if (!(group.members >> slot & 1)) continue;
            // Each member bit must agree with the reverse map: a slot in group g must have groupOf
            // equal to g.
            EXPECT_EQ(plan.groupOf[slot], g) << "slot " << slot;
            text += (firstMember ? "" : ",") + std::to_string(slot);
            firstMember = false;
        }
        // The group's first slot must be its lowest member bit, so members 0b0101 must give first
        // 0.
        EXPECT_EQ(group.first, std::countr_zero(group.members)) << "group " << g;
    }
    // The " /" separator is written even when there are no groups, so a plan with no groups starts
    // with " /" and an empty list gives exactly " /".
    text += " /";
    // A negative groupOf marks a slot read by a request of its own. For example, groups {100+3:
    // slots 0,2} with slot 1 alone give "100+3:0,2 / 1".
    for (size_t slot = 0; slot < slotCount; ++slot)
        if (plan.groupOf[slot] < 0) text += " " + std::to_string(slot);
    return text;
}

struct GroupingCase {
    const char* name;
    std::vector<ReadSlot> list;
    const char* expected;
};

// Each slot is a one-word read on slave 1 with function 3. Words(0, 16, 8) gives addresses 0, 8,
// …, 120.
std::vector<ReadSlot> Words(int32_t first, int32_t count, int32_t step = 1) {
    std::vector<ReadSlot> list;
    for (int32_t i = 0; i < count; ++i)
        list.push_back(Word(first + i * step));
    return list;
}

std::vector<ReadSlot> With(std::vector<ReadSlot> list, const std::vector<ReadSlot>& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

class Grouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(Grouping, PlansTheGroups) {
    const GroupingCase& c = GetParam();
    const ReadPlan plan = PlanReadGroups(c.list);
    EXPECT_EQ(Describe(plan, c.list.size()), c.expected);
}

// Expected limits, traced. Word(100) and Word(109) leave 8 unused words between them and join into
// a 10-word span, while Word(110) leaves 9 and both slots stay alone. A single slot is never made
// into a group. Words(0, 16, 8) end at 120, so Word(124) makes a span of exactly 125 words, but
// Word(125) or DWord(124) would reach 126. Coil function 1 is not grouped. DWord(65535) runs past
// the address space. Groups are numbered in the order of their lowest slot, not by address.
INSTANTIATE_TEST_SUITE_P(
    Cases, Grouping,
    ::testing::Values(
        GroupingCase{"empty", {}, " /"},
        GroupingCase{"one register alone", {Word(100)}, " / 0"},
        GroupingCase{"sixteen neighbours", Words(100, 16),
                     "100+16:0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 /"},
        GroupingCase{"list order is not address order",
                     {Word(105), Word(100), DWord(102)},
                     "100+6:0,1,2 /"},
        GroupingCase{"a gap of 8 unused words joins", {Word(100), Word(109)}, "100+10:0,1 /"},
        GroupingCase{"a gap of 9 does not", {Word(100), Word(110)}, " / 0 1"},
        GroupingCase{"a double word's second word is used", {DWord(100), Word(110)},
                     "100+11:0,1 /"},
        GroupingCase{"span of 125 words", With(Words(0, 16, 8), {Word(124)}),
                     "0+125:0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 /"},
        GroupingCase{"a 126th word starts a new group", With(Words(0, 16, 8), {Word(125), Word(126)}),
                     "0+121:0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 125+2:16,17 /"},
        GroupingCase{"a double word that would end at 126 leaves",
                     With(Words(0, 16, 8), {DWord(124)}),
                     "0+121:0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 / 16"},
        GroupingCase{"other slaves and functions apart",
                     {Word(10, 1), Word(11, 2), Word(12, 1), Word(11, 1, 4), Word(13, 2),
                      Word(12, 1, 4)},
                     "10+3:0,2 11+3:1,4 11+2:3,5 /"},
        GroupingCase{"list not polled are left out",
                     {Word(100), NotPolled(101), Word(102), NotPolled(103)},
                     "100+3:0,2 / 1 3"},
        GroupingCase{"the same register twice", {Word(7), Word(7)}, "7+1:0,1 /"},
        GroupingCase{"overlapping double words", {DWord(20), DWord(21)}, "20+3:0,1 /"},
        GroupingCase{"coil functions are read alone",
                     {ReadSlot{1, 1, 0, 1, true}, ReadSlot{1, 1, 1, 1, true}}, " / 0 1"},
        GroupingCase{"addresses beyond the register space", {Word(65535), DWord(65535)},
                     " / 0 1"},
        GroupingCase{"groups numbered by their first slot",
                     {Word(500), Word(10), Word(501), Word(11)},
                     "500+2:0,2 10+2:1,3 /"}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so "a 126th word" becomes
        // "a_126th_word". The cast avoids passing a negative char to isalnum for non-ASCII bytes.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Grouping, TakesAtMostItsSlots) {
    // MaxSlots + 4 contiguous one-word registers from address 0. Only MaxSlots of them fit in the
    // single group, and because they are contiguous, its word count equals its member count.
    std::vector<ReadSlot> list = Words(0, ReadPlan::MaxSlots + 4);
    const ReadPlan plan = PlanReadGroups(list);
    ASSERT_EQ(plan.groupCount, 1);
    EXPECT_EQ(plan.groups[0].memberCount, ReadPlan::MaxSlots);
    EXPECT_EQ(plan.groups[0].wordCount, ReadPlan::MaxSlots);
}

} // namespace
