#pragma once
// Base of the editor's CSV records. A record type lists its columns in a static
// `CSVProperties()` table (data/CSVProperty.h), in declaration order.

namespace tarvo {

class CSVDataBase {};

}  // namespace tarvo
