/*
 * Fills the tables from one body on however many threads call Work(). One call plans the pieces
 * and sizes the lists; then the calls claim pieces, and after those tables to index, from shared
 * atomic counters. A failure in any step sets one shared flag, which ends both the claiming and
 * the waits.
 */
#include "data/tables/PieceReader.h"

#include "data/tables/SpinThenWait.h"

namespace tabfile {

PieceReader::PieceReader(corvane::TableData& tables, std::span<const uint8_t> file, int64_t bodyPos,
                         size_t pieceBytes)
    : tables_(tables), file_(file), bodyPos_(bodyPos), pieceBytes_(pieceBytes) {}

void PieceReader::Plan() {
    plan_ = PlanRows(file_, bodyPos_, corvane::TableData::kTableCount, pieceBytes_);
    if (!plan_.whole) {
        failed_.store(true, std::memory_order_relaxed);
        return;
    }
    corvane::TableData::SizeTables(tables_, plan_.counts);
}

bool PieceReader::ReadPiece(size_t piece) {
    const RowPlan::Piece& bytes = plan_.pieces[piece];
    ByteStream stream(file_);
    stream.pos = bytes.begin;
    DataReader reader(stream);
    return corvane::TableData::ReadPiece(tables_, reader, plan_.FirstRows(piece), bytes.end);
}

bool PieceReader::Failed() const {
    return failed_.load(std::memory_order_relaxed);
}

void PieceReader::Work() {
    std::call_once(planned_, [this] { Plan(); });
    // A plan without pieces passes the first wait at once, as 0 >= 0, and the indexes are still
    // built.
    const size_t pieces = plan_.pieces.size();
    while (!Failed()) {
        const size_t piece = nextPiece_.fetch_add(1, std::memory_order_relaxed);
        if (piece >= pieces) break;
        // Set before Count(), which looks at the flag to wake the waiters even when this is not
        // the last piece.
        if (!ReadPiece(piece)) failed_.store(true, std::memory_order_relaxed);
        Count(read_, pieces);
    }
    // The indexes need every row: each call indexes what tables it gets once the last piece is in.
    WaitFor(read_, pieces);
    constexpr size_t kTables = corvane::TableData::kTableCount;
    while (!Failed()) {
        const size_t table = nextTable_.fetch_add(1, std::memory_order_relaxed);
        if (table >= kTables) break;
        ByteStream stream(file_);
        DataReader reader(stream);
        if (!corvane::TableData::BuildIndex(tables_, static_cast<int>(table), reader))
            failed_.store(true, std::memory_order_relaxed);
        Count(indexed_, kTables);
    }
    WaitFor(indexed_, kTables);
}

void PieceReader::Count(std::atomic<size_t>& done, size_t all) {
    // Of 20 pieces, the call that raises the count from 19 to 20 goes on to notify. The release
    // here pairs with the acquire in WaitFor(), so the rows written are visible to whoever indexes
    // them.
    if (done.fetch_add(1, std::memory_order_acq_rel) + 1 < all && !Failed()) return;
    std::lock_guard lock(mutex_);  // a waiter checks under the same lock before it sleeps
    finished_.notify_all();
}

void PieceReader::WaitFor(const std::atomic<size_t>& done, size_t all) {
    SpinThenWait(mutex_, finished_, kSpinFor,
                 [&] { return Failed() || done.load(std::memory_order_acquire) >= all; });
}

bool PieceReader::Succeeded() const {
    // The count is needed as well as the flag: before any Work() nothing has failed, yet nothing
    // is indexed.
    return !Failed() && indexed_.load(std::memory_order_acquire) >= corvane::TableData::kTableCount;
}

}  // namespace tabfile
