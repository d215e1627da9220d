#pragma once
// PieceReader: reads the rows of a table body in pieces of whole entries (tabfile::RowPlan), on
// any number of threads side by side, into lists sized once beforehand, and then the key indexes,
// table by table: what corvane::TableData::Deserialize does in sequence, for a body that is whole.
//
//   PieceReader pieces(*tables, file, bodyPos);
//   SpareThread helper([&] { pieces.Work(); });
//   ...                        // other work on this thread
//   pieces.Work();             // whatever pieces are left
//   helper.Finish();
//   if (!pieces.Succeeded()) { /* read the body in sequence: it says what is wrong */ }
//
// Nothing of a body that is damaged, or that the sequential read would read otherwise than in
// whole entries (a row its read leaves before its end), is claimed to be read: Succeeded() is
// false, and the table set is left in no particular state. Each piece has a stream of its own;
// pieces write disjoint rows of the lists, which are sized before the first piece is read.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "data/TableData.h"
#include "data/tables/RowPlan.h"

namespace tabfile {

class PieceReader {
public:
    // Bytes of whole entries per piece: about twenty pieces for the sample tables.
    static constexpr size_t kPieceBytes = 16 * 1024;

    PieceReader(corvane::TableData& tables, std::span<const uint8_t> file, int64_t bodyPos,
                size_t pieceBytes = kPieceBytes);
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    // Plans the body and sizes the lists (the first call to get here does it; the others wait for
    // it), reads pieces until none is left, then key indexes until none is left, and returns once
    // every piece and index is done (or one has failed). Any thread, any number of calls at once.
    // What a call waits for is short (the pieces and indexes other calls are at), so it checks
    // for it for kSpinFor before it sleeps.
    void Work();

    // Once a Work() has returned: true when every piece was read whole and every index built.
    bool Succeeded() const;

private:
    void Plan();
    bool ReadPiece(size_t piece);
    bool Failed() const;
    // One more of `all` done: the last one (or one after a failure) wakes the sleeping waiters.
    void Count(std::atomic<size_t>& done, size_t all);
    // Returns once `done` reaches `all` or something failed.
    void WaitFor(const std::atomic<size_t>& done, size_t all);

    static constexpr auto kSpinFor = std::chrono::microseconds(100);

    corvane::TableData& tables_;
    std::span<const uint8_t> file_;
    int64_t bodyPos_;
    size_t pieceBytes_;
    std::once_flag planned_;
    RowPlan plan_;
    std::atomic<size_t> nextPiece_{0};  // the next piece to claim
    std::atomic<size_t> read_{0};       // pieces read
    std::atomic<size_t> nextTable_{0};  // the next table to index
    std::atomic<size_t> indexed_{0};    // tables indexed
    std::atomic<bool> failed_{false};   // a piece or an index failed, or the plan found damage
    std::mutex mutex_;
    std::condition_variable finished_;  // the pieces or the indexes are done, or one failed
};

}  // namespace tabfile
