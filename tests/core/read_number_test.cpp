#include "core/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vellorim {
namespace {

struct NumberCase {
  std::string text;
  double value;
};

class ReadNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTable, ReadsTheNumberTheTextBeginsWith) {
  EXPECT_DOUBLE_EQ(ReadNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTable,
    ::testing::Values(NumberCase{"12", 12}, NumberCase{"1 2", 12}, NumberCase{"\t1\r\n2 ", 12}, NumberCase{"  -7", -7},
                      NumberCase{"- 7", -7}, NumberCase{"+5", 5}, NumberCase{"1.9", 1.9}, NumberCase{"-2.5x", -2.5},
                      NumberCase{".5", 0.5}, NumberCase{"1.2.3", 1.2}, NumberCase{"&H3F8", 1016},
                      NumberCase{"&h3f8", 1016}, NumberCase{"&HFFFF", -1}, NumberCase{"&H1954", 0x1954},
                      NumberCase{"&O17", 15}, NumberCase{"&o18", 1}, NumberCase{"3F8", 3}, NumberCase{"0704", 704},
                      NumberCase{"  44", 44}, NumberCase{"2/3", 2}, NumberCase{"", 0}, NumberCase{"abc", 0},
                      NumberCase{"&X12", 0}, NumberCase{"&H", 0}, NumberCase{"-", 0}, NumberCase{"COM1", 0}));

TEST(Rounding, NearestGoesToEvenOnHalvesAndDownFloors) {
  EXPECT_EQ(RoundedToNearest(2.5), 2);
  EXPECT_EQ(RoundedToNearest(3.5), 4);
  EXPECT_EQ(RoundedToNearest(-1.6), -2);
  EXPECT_EQ(RoundedDown(1.9), 1);
  EXPECT_EQ(RoundedDown(-0.5), -1);
}

TEST(Rounding, HugeValuesSaturateInsteadOfOverflowing) {
  EXPECT_EQ(RoundedToNearest(ReadNumber(std::string(400, '9'))), 2147483647);
  // Spelled as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(RoundedDown(-1e30), -2147483647 - 1);
}

struct DigitsCase {
  std::string text;
  int32_t bound;
  std::optional<int32_t> value;
};

class ReadDecimalDigitsTable : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(ReadDecimalDigitsTable, ReadsDigitsAloneUpToTheBound) {
  EXPECT_EQ(ReadDecimalDigits(GetParam().text, GetParam().bound), GetParam().value) << '"' << GetParam().text << '"';
}

constexpr int32_t kInt32Bound = 2147483647;

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDecimalDigitsTable,
    ::testing::Values(DigitsCase{"0", kInt32Bound, 0}, DigitsCase{"0042", kInt32Bound, 42},
                      DigitsCase{"2147483647", kInt32Bound, kInt32Bound},
                      DigitsCase{"2147483648", kInt32Bound, std::nullopt},
                      DigitsCase{std::string(40, '9'), kInt32Bound, std::nullopt}, DigitsCase{"65535", 65535, 65535},
                      DigitsCase{"65536", 65535, std::nullopt}, DigitsCase{"", kInt32Bound, std::nullopt},
                      DigitsCase{" 5", kInt32Bound, std::nullopt}, DigitsCase{"5 ", kInt32Bound, std::nullopt},
                      DigitsCase{"+5", kInt32Bound, std::nullopt}, DigitsCase{"-5", kInt32Bound, std::nullopt},
                      DigitsCase{"1.0", kInt32Bound, std::nullopt}, DigitsCase{"&H10", kInt32Bound, std::nullopt},
                      DigitsCase{"12x", kInt32Bound, std::nullopt}));

}  // namespace
}  // namespace vellorim
