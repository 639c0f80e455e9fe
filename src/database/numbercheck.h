// Numbers that come from outside the program (typed into a box or a grid
// cell, read from an imported file) are checked here before a row takes them.
#pragma once

#include <QString>

#include <optional>

namespace numbercheck {

// The book keeps amounts, prices and quantities as doubles and adds them up to
// the cent. A double holds every whole number of cents only below 2^53 cents
// (about 9.0e13 yuan), and the grids and exported files show 15 significant
// digits. A number from outside stays below one trillion: with its cents it
// needs at most 14 digits, and a sum of ninety such numbers is still exact to
// the cent.
inline constexpr double kLimit = 1e12;

// The number a text stands for when the book can keep it: finite and below
// kLimit in magnitude. NaN, infinities and larger numbers give nullopt.
std::optional<double> parse(const QString& text);

// Why a text cannot be taken as a number ("'x' 不是有效的数值", or that it is
// too large); empty when parse takes it.
QString refusal(const QString& text);

}  // namespace numbercheck
