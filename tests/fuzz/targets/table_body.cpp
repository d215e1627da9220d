// The body of "TableData.bin" behind a valid header and digest, so mutations reach the row
// reader instead of stopping at the digest check; and the same body read in pieces.
#include "../TableRoundTrip.h"

KM_FUZZ_TARGET(table_body) {
    tabfile::DataWriter w;
    w.WriteBytes(input);
    km::fuzz::CheckTableFile(w.File(corvane::TableData::GetBuildID()));
    km::fuzz::CheckPieces(input);
}
