/*
 * Names the two directions a language's text can run in.
 */
#pragma once

namespace Lexicana {

enum class LanguageDirection { LeftToRight = 0, RightToLeft = 1 };

}  // namespace Lexicana
