/*
 * Tells comma-separated from tab-separated text by the fixed numbers 0 and 1.
 */
#pragma once

namespace Lexicana {

enum class GoogleDriveDownloadFormat { CSV = 0, TSV = 1 };

}  // namespace Lexicana
