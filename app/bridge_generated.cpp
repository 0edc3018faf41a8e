/*
 * Carries each solver operation over to the native library and turns its reply into Qt and C++
 * values. An operation finds its exported function, opens a reply port, encodes the arguments into
 * library-allocated records and makes the call, all before its method returns; the returned task
 * then waits on the port, strips the status and decodes the value. The decoders check kind and
 * length before they read a field, so a reply of the wrong shape ends as a NativesError. Handles
 * hold one native reference of their own, and a new one is made for each call that passes them.
 * The shared wire keeps the looked-up functions behind a mutex.
 */
#include "bridge_generated.h"

#include <cstring>

namespace {

// Used only to word error messages. A kind outside the switch still gives something readable: 42
// becomes "kind 42".
QString kindName(int kind) {
    switch (kind) {
        case NATIVES_UNIT:
            return QStringLiteral("unit");
        case NATIVES_BOOL:
            return QStringLiteral("bool");
        case NATIVES_INT:
            return QStringLiteral("int");
        case NATIVES_DOUBLE:
            return QStringLiteral("double");
        case NATIVES_TEXT:
            return QStringLiteral("text");
        case NATIVES_LIST:
            return QStringLiteral("list");
        case NATIVES_INT32_ARRAY:
            return QStringLiteral("int32 array");
        case NATIVES_FLOAT64_ARRAY:
            return QStringLiteral("float64 array");
        default:
            return QStringLiteral("kind ") + QString::number(kind);
    }
}

// Being noreturn, it lets callers go on after a failed check without an else, and lets the switch
// in unwrapNativesReply end its cases without break or return.
[[noreturn]] void fail(const QString& message) {
    throw NativesError(message.toStdString());
}

// The guard to call before reading the field that belongs to a kind, such as items for a list or
// integer for an int. A text where a double is due gives "unexpected natives reply: expect double
// but see text".
void expectKind(const NativeValue& value, int kind) {
    if (value.kind != kind) {
        fail("unexpected natives reply: expect " + kindName(kind) + " but see " + kindName(value.kind));
    }
}

// Returns a copy, so the result stays valid after the reply it came from is gone.
std::vector<double> decodeFloat64Array(const NativeValue& value) {
    expectKind(value, NATIVES_FLOAT64_ARRAY);
    return value.float64s;
}

// [address, size] of a handle reply.
std::pair<quintptr, qint64> decodeHandleReply(const NativeValue& value) {
    // The list check comes first, then the length, then the kinds of both slots; items[0] and
    // items[1] may only be touched once the length is known to be 2.
    expectKind(value, NATIVES_LIST);
    if (value.items.size() != 2) {
        fail("unexpected handle length: expect 2 but see " + QString::number(value.items.size()));
    }
    expectKind(value.items[0], NATIVES_INT);
    expectKind(value.items[1], NATIVES_INT);
    // The address travels as a signed 64-bit integer. The cast restores the pointer-sized value,
    // so an address with its top bit set, which arrives as a negative number, still comes back
    // right on a 64-bit platform.
    return {static_cast<quintptr>(value.items[0].integer), value.items[1].integer};
}

// Drops a native reference of a handle; the drop function was looked up when the handle was made.
template <typename DropFunction>
OpaqueHandle::Finalizer finalizerFor(std::shared_ptr<NativesWire> wire, DropFunction drop) {
    // The closure shares ownership of the wire, so the wire, and the QLibrary object it may hold,
    // live at least as long as the finalizer. Calling the stored pointer needs no lookup, so
    // dropping a reference cannot fail on a missing symbol.
    return [wire = std::move(wire), drop](quintptr address) { drop(reinterpret_cast<const void*>(address)); };
}

}  // namespace

// NativesWire

NativesWire::NativesWire(std::shared_ptr<QLibrary> library)
    : library_(std::move(library)),
      libraryName_(library_->fileName()),
      resolver_([library = library_.get()](const char* symbol) { return library->resolve(symbol); }) {}

// Leaves library_ null: the wire keeps nothing loaded here beyond what the resolver itself holds,
// so the functions it hands out must stay valid for as long as the wire and its handles are in
// use.
NativesWire::NativesWire(QString libraryName, Resolver resolver)
    : libraryName_(std::move(libraryName)), resolver_(std::move(resolver)) {}

// The lock is held while the resolver runs, so two threads never resolve the same name twice at
// once. For the same reason a resolver must not call back into lookup on this wire, as the mutex
// is not recursive.
QFunctionPointer NativesWire::lookup(const char* symbol) {
    std::lock_guard lock(mutex_);
    // Copies the characters, so the cache key does not depend on how long the caller's symbol
    // pointer lives.
    const QByteArray name(symbol);
    if (const auto it = functions_.constFind(name); it != functions_.cend()) {
        return it.value();
    }
    const QFunctionPointer function = resolver_(symbol);
    // Checked before the insert, so the cache holds found functions only. A missing symbol throws
    // on this call and is looked for again on the next one.
    if (function == nullptr) {
        fail("symbol not found in natives library: " + QString::fromLatin1(name) + " (" + libraryName_ + ")");
    }
    functions_.insert(name, function);
    return function;
}

// NativesPlatform

NativesPlatform::NativesPlatform(std::shared_ptr<NativesWire> wire) : wire_(std::move(wire)) {}

// The record is sized from the encoded bytes and not from text.size(), which counts UTF-16 units:
// "é" is one unit but needs 2 bytes. The conversion therefore has to come before the allocation.
// The library takes a 32-bit length.
wire_uint_8_list* NativesPlatform::apiToWireString(const QString& text) const {
    const QByteArray bytes = text.toUtf8();
    wire_uint_8_list* list = wire_->new_uint_8_list_0()(static_cast<std::int32_t>(bytes.size()));
    if (list == nullptr) {
        fail(QStringLiteral("natives library cannot allocate a text argument"));
    }
    // With an empty text there is nothing to copy, and list->ptr is left alone, so it does not
    // matter what a zero-length record holds there.
    if (!bytes.isEmpty()) {
        std::memcpy(list->ptr, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return list;
}

// The length is fixed when the library allocates the record, so the loop fills exactly
// values.size() slots. An empty list still gives a record, of length 0, and not a null pointer.
wire_int_32_list* NativesPlatform::apiToWireInt32List(const QList<std::int32_t>& values) const {
    wire_int_32_list* list = wire_->new_int_32_list_0()(static_cast<std::int32_t>(values.size()));
    if (list == nullptr) {
        fail(QStringLiteral("natives library cannot allocate an integer list argument"));
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        list->ptr[i] = values[i];
    }
    return list;
}

// Same scheme as apiToWireInt32List, with doubles and the library's own allocator for that record
// type; the record types are not interchangeable.
wire_float_64_list* NativesPlatform::apiToWireFloat64List(const QList<double>& values) const {
    wire_float_64_list* list = wire_->new_float_64_list_0()(static_cast<std::int32_t>(values.size()));
    if (list == nullptr) {
        fail(QStringLiteral("natives library cannot allocate a number list argument"));
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        list->ptr[i] = values[i];
    }
    return list;
}

// Two levels of allocation: the outer record holds pointers, and each slot receives a separate
// text record made by apiToWireString. Two texts thus take three library allocations.
wire_StringList* NativesPlatform::apiToWireStringList(const QStringList& texts) const {
    wire_StringList* list = wire_->new_StringList_0()(static_cast<std::int32_t>(texts.size()));
    if (list == nullptr) {
        fail(QStringLiteral("natives library cannot allocate a text list argument"));
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        list->ptr[i] = apiToWireString(texts[i]);
    }
    return list;
}

// Starts from a record made by the library and then sets its pointer. Sharing gives the call a
// reference of its own, so the handle's reference is still there for its finalizer to drop. A
// stale handle is not shared at all, since its address no longer stands for a live object.
wire_ArcMutexSolverData NativesPlatform::apiToWireArcMutexSolverData(const ArcMutexSolverData& handle) const {
    wire_ArcMutexSolverData record = wire_->new_ArcMutexSolverData()();
    record.ptr =
        handle.isStale()
            ? nullptr
            : wire_->share_opaque_ArcMutexSolverData()(reinterpret_cast<const void*>(handle.address()));
    return record;
}

// Must use the share function of this very type: both share functions receive a bare const void*,
// so the compiler would not notice the solver one being called here.
wire_ArcResultProgress NativesPlatform::apiToWireArcResultProgress(const ArcResultProgress& handle) const {
    wire_ArcResultProgress record = wire_->new_ArcResultProgress()();
    record.ptr =
        handle.isStale()
            ? nullptr
            : wire_->share_opaque_ArcResultProgress()(reinterpret_cast<const void*>(handle.address()));
    return record;
}

// The handle takes over the reference that came with the reply, so nothing is shared here. Its
// finalizer has to pair with the type: drop_opaque_ArcMutexSolverData for this handle, the other
// drop function for a progress handle.
ArcMutexSolverData NativesPlatform::decodeArcMutexSolverData(const NativeValue& value) const {
    const auto [address, size] = decodeHandleReply(value);
    return ArcMutexSolverData(address, size, finalizerFor(wire_, wire_->drop_opaque_ArcMutexSolverData()));
}

// Differs from the solver version in the handle type and drop function only; both read the same
// [address, size] pair.
ArcResultProgress NativesPlatform::decodeArcResultProgress(const NativeValue& value) const {
    const auto [address, size] = decodeHandleReply(value);
    return ArcResultProgress(address, size, finalizerFor(wire_, wire_->drop_opaque_ArcResultProgress()));
}

// Reply decoding

const NativeValue& unwrapNativesReply(const NativeValue& reply) {
    // The order of the tests matters, as the short circuit keeps items[0] from being read in a
    // list that is too short.
    if (reply.kind != NATIVES_LIST || reply.items.size() != 2 || reply.items[0].kind != NATIVES_INT) {
        fail(QStringLiteral("malformed natives reply"));
    }
    // A reference into the reply, and it is what the caller gets back, so the reply must outlive
    // its use. receiveNativesReply keeps the reply in a local variable while the decoder runs.
    const NativeValue& value = reply.items[1];
    // Failure replies normally bring a text. If the value is of another kind, its kind name serves
    // as the message: [1, "bad range"] throws "bad range", while [1, 7] throws "int".
    const QString message = value.kind == NATIVES_TEXT ? value.text : kindName(value.kind);
    switch (reply.items[0].integer) {
        case 0:
            return value;
        case 1:
            fail(message);
        case 2:
            fail(QStringLiteral("natives reply stream closed"));
        case 3:
            fail("natives library aborted: " + message);
        default:
            fail("unknown natives reply status: " + QString::number(reply.items[0].integer));
    }
}

// There is no value to give back, but the check still matters: an operation that should return
// nothing fails if the library answers with something else.
void decodeUnit(const NativeValue& value) {
    expectKind(value, NATIVES_UNIT);
}

bool decodeBool(const NativeValue& value) {
    expectKind(value, NATIVES_BOOL);
    return value.boolean;
}

double decodeDouble(const NativeValue& value) {
    expectKind(value, NATIVES_DOUBLE);
    return value.number;
}

QString decodeText(const NativeValue& value) {
    expectKind(value, NATIVES_TEXT);
    return value.text;
}

// One item that is not a text makes the whole list throw, so a caller never sees a partial list.
// An empty list gives an empty QStringList.
QStringList decodeTextList(const NativeValue& value) {
    expectKind(value, NATIVES_LIST);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(value.items.size()));
    for (const NativeValue& item : value.items) {
        texts.append(decodeText(item));
    }
    return texts;
}

// Expects the packed int32 array and not a general list: a list reply whose items are all ints is
// refused.
QList<std::int32_t> decodeInt32List(const NativeValue& value) {
    expectKind(value, NATIVES_INT32_ARRAY);
    return QList<std::int32_t>(value.int32s.begin(), value.int32s.end());
}

I32Array2 decodeI32Array2(const NativeValue& value) {
    expectKind(value, NATIVES_INT32_ARRAY);
    if (value.int32s.size() != 2) {
        fail("unexpected arr length: expect 2 but see " + QString::number(value.int32s.size()));
    }
    return {value.int32s[0], value.int32s[1]};
}

// The whole status comes as one array of doubles, so the fields are told apart by position alone.
// The second and sixth are cast back to integers, and the fifth counts as true when it is not
// zero: [0.5, 12, 30, 1, 0, 2048] gives 0.5, 12, 30.0, 1.0, false and 2048.
SolveStatus decodeSolveStatus(const NativeValue& value) {
    const std::vector<double> figures = decodeFloat64Array(value);
    if (figures.size() != 6) {
        fail("unexpected natives reply: a solve status of " + QString::number(figures.size()) + " figures");
    }
    return SolveStatus{figures[0],        static_cast<int>(figures[1]),   figures[2], figures[3],
                       figures[4] != 0.0, static_cast<qint64>(figures[5])};
}

// Each item is a list of three parts in the order history, hands, frequencies, the same order in
// which setNodeLock sends them. No items means no locks, which is not an error.
QList<NodeLock> decodeNodeLocks(const NativeValue& value) {
    expectKind(value, NATIVES_LIST);
    QList<NodeLock> locks;
    for (const NativeValue& item : value.items) {
        expectKind(item, NATIVES_LIST);
        if (item.items.size() != 3) {
            fail("unexpected natives reply: a node lock of " + QString::number(item.items.size()) + " parts");
        }
        // Goes through a local vector because the QList is built from a begin and end pair, and
        // both iterators must come from the same copy.
        const std::vector<double> frequencies = decodeFloat64Array(item.items[2]);
        locks.append(NodeLock{decodeInt32List(item.items[0]), decodeInt32List(item.items[1]),
                              QList<double>(frequencies.begin(), frequencies.end())});
    }
    return locks;
}

// Slots are matched to fields by position. Slots 4 to 15 are all float64 arrays, so a swapped
// index here would pass every kind check and show up only as wrong figures.
GameResultsResponse decodeGameResultsResponse(const NativeValue& value) {
    expectKind(value, NATIVES_LIST);
    const auto& entries = value.items;
    if (entries.size() != 16) {
        fail("unexpected arr length: expect 16 but see " + QString::number(entries.size()));
    }
    // Slots 0 and 2 are checked for kind but not kept in the result; slot 1 becomes actionCount
    // further down.
    expectKind(entries[0], NATIVES_TEXT);
    expectKind(entries[1], NATIVES_INT);
    expectKind(entries[2], NATIVES_INT);
    GameResultsResponse result;
    result.actionCount = static_cast<int>(entries[1].integer);
    result.eqrBase = decodeI32Array2(entries[3]);
    result.oopWeights = decodeFloat64Array(entries[4]);
    result.ipWeights = decodeFloat64Array(entries[5]);
    result.oopNormalizer = decodeFloat64Array(entries[6]);
    result.ipNormalizer = decodeFloat64Array(entries[7]);
    result.oopEquity = decodeFloat64Array(entries[8]);
    result.ipEquity = decodeFloat64Array(entries[9]);
    result.oopEv = decodeFloat64Array(entries[10]);
    result.ipEv = decodeFloat64Array(entries[11]);
    result.oopEqr = decodeFloat64Array(entries[12]);
    result.ipEqr = decodeFloat64Array(entries[13]);
    result.strategy = decodeFloat64Array(entries[14]);
    result.actionEv = decodeFloat64Array(entries[15]);
    return result;
}

// The spot text is handed on as it came, without being parsed. An empty node list is accepted and
// leaves first.nodes empty.
FirstNodesResponse decodeFirstNodesResponse(const NativeValue& value) {
    expectKind(value, NATIVES_LIST);
    if (value.items.size() != 2) {
        fail("unexpected first nodes length: expect 2 but see " + QString::number(value.items.size()));
    }
    FirstNodesResponse first;
    first.spotJson = decodeText(value.items[0]);
    expectKind(value.items[1], NATIVES_LIST);
    for (const NativeValue& node : value.items[1].items) {
        expectKind(node, NATIVES_LIST);
        if (node.items.size() != 2) {
            fail("unexpected first node length: expect 2 but see " + QString::number(node.items.size()));
        }
        // Each node is a pair of action texts and a full 16-slot game result. A fault in one node
        // throws and discards the nodes decoded before it.
        first.nodes.append({decodeTextList(node.items[0]), decodeGameResultsResponse(node.items[1])});
    }
    return first;
}

// NativesImpl

NativesImpl::NativesImpl(std::shared_ptr<NativesWire> wire) : platform_(std::move(wire)) {
    // Done once, ahead of all operations, because replies reach their ports through this posting
    // function. A missing symbol here throws straight from the constructor, whereas in an
    // operation it comes out of the task.
    platform_.wire().natives_register_post_function()(&nativesPostMessage);
}

// The lookup is wrapped in a lambda so that it runs inside the try block of call; a missing symbol
// then fails the task instead of throwing at the caller.
QCoro::Task<void> NativesImpl::initBackend() {
    return call<void>([&] { return platform_.wire().wire_init_backend(); },
                      [](auto function, std::int64_t port) { function(port); }, decodeUnit);
}

// The decoder runs when the reply arrives, after this method has returned, so it captures a copy
// of the platform and not this. The lookup and send lambdas may capture by reference or nothing,
// since call runs them before it returns.
QCoro::Task<ArcMutexSolverData> NativesImpl::createSolver() {
    return call<ArcMutexSolverData>([&] { return platform_.wire().wire_create_solver(); },
                                    [](auto function, std::int64_t port) { function(port); },
                                    [platform = platform_](const NativeValue& value) {
                                        return platform.decodeArcMutexSolverData(value);
                                    });
}

// Calls whose arguments are the shared handle and plain numbers share one shape.
#define QUINTOR_SOLVER_CALL(symbol, decoder, ...)                \
    call<decltype(decoder(std::declval<const NativeValue&>()))>( \
        [&] { return platform_.wire().symbol(); },               \
        [&](auto function, std::int64_t port) { function(port, __VA_ARGS__); }, decoder)

// The text is encoded before the handle, so a failed text allocation throws before an extra native
// reference has been made. Capturing range by reference is fine because the send lambda finishes
// before the parameter goes away.
QCoro::Task<void> NativesImpl::setIpRange(const ArcMutexSolverData& solver, QString range) {
    return call<void>([&] { return platform_.wire().wire_set_ip_range(); },
                      [&](auto function, std::int64_t port) {
                          wire_uint_8_list* text = platform_.apiToWireString(range);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), text);
                      },
                      decodeUnit);
}

QCoro::Task<void> NativesImpl::setOopRange(const ArcMutexSolverData& solver, QString range) {
    return call<void>([&] { return platform_.wire().wire_set_oop_range(); },
                      [&](auto function, std::int64_t port) {
                          wire_uint_8_list* text = platform_.apiToWireString(range);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), text);
                      },
                      decodeUnit);
}

// The cards go over as one text, with no parsing on this side.
QCoro::Task<void> NativesImpl::setFlopCards(const ArcMutexSolverData& solver, QString cards) {
    return call<void>([&] { return platform_.wire().wire_set_flop_cards(); },
                      [&](auto function, std::int64_t port) {
                          wire_uint_8_list* text = platform_.apiToWireString(cards);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), text);
                      },
                      decodeUnit);
}

// Bet and raise sizes of one street share one shape.
#define QUINTOR_SIZES_CALL(symbol)                                                                    \
    call<void>([&] { return platform_.wire().symbol(); },                                             \
               [&](auto function, std::int64_t port) {                                                \
                   wire_uint_8_list* bets = platform_.apiToWireString(betSizes);                      \
                   wire_uint_8_list* raises = platform_.apiToWireString(raiseSizes);                  \
                   function(port, platform_.apiToWireArcMutexSolverData(solver), isIp, bets, raises); \
               },                                                                                     \
               decodeUnit)

// The macro picks up solver, isIp, betSizes and raiseSizes by name, so methods that use it must
// name their parameters just so. Bets and raises are both text records, and the compiler would not
// catch it if they changed places.
QCoro::Task<void> NativesImpl::setFlopBetSize(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                              QString raiseSizes) {
    return QUINTOR_SIZES_CALL(wire_set_flop_bet_size);
}

// The macro argument becomes the exported symbol's name, so its spelling must match the library
// exactly: plural here and for the river, singular for the flop.
QCoro::Task<void> NativesImpl::setTurnBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                               QString raiseSizes) {
    return QUINTOR_SIZES_CALL(wire_set_turn_bet_sizes);
}

QCoro::Task<void> NativesImpl::setRiverBetSizes(const ArcMutexSolverData& solver, bool isIp, QString betSizes,
                                                QString raiseSizes) {
    return QUINTOR_SIZES_CALL(wire_set_river_bet_sizes);
}

#undef QUINTOR_SIZES_CALL

// The macro takes the task's type from the decoder, so decodeUnit gives a void task. Its trailing
// arguments are evaluated inside the send lambda, after the port is open, so a failure while
// encoding the handle closes the port and comes out of the task.
QCoro::Task<void> NativesImpl::setStartingPot(const ArcMutexSolverData& solver, std::int32_t pot) {
    return QUINTOR_SOLVER_CALL(wire_set_starting_pot, decodeUnit,
                               platform_.apiToWireArcMutexSolverData(solver), pot);
}

QCoro::Task<void> NativesImpl::setEffectStack(const ArcMutexSolverData& solver, std::int32_t stack) {
    return QUINTOR_SOLVER_CALL(wire_set_effect_stack, decodeUnit,
                               platform_.apiToWireArcMutexSolverData(solver), stack);
}

QCoro::Task<void> NativesImpl::setMaxThreadCount(const ArcMutexSolverData& solver, std::int32_t threads) {
    return QUINTOR_SOLVER_CALL(wire_set_max_thread_count, decodeUnit,
                               platform_.apiToWireArcMutexSolverData(solver), threads);
}

// The rate is passed on as given, with no scaling or range check on this side.
QCoro::Task<void> NativesImpl::setRakeRate(const ArcMutexSolverData& solver, double rate) {
    return QUINTOR_SOLVER_CALL(wire_set_rake_rate, decodeUnit, platform_.apiToWireArcMutexSolverData(solver),
                               rate);
}

QCoro::Task<void> NativesImpl::setRakeCap(const ArcMutexSolverData& solver, double cap) {
    return QUINTOR_SOLVER_CALL(wire_set_rake_cap, decodeUnit, platform_.apiToWireArcMutexSolverData(solver),
                               cap);
}

QCoro::Task<void> NativesImpl::setTargetExploitability(const ArcMutexSolverData& solver, float target) {
    return QUINTOR_SOLVER_CALL(wire_set_target_exploitability, decodeUnit,
                               platform_.apiToWireArcMutexSolverData(solver), target);
}

// The path is sent as UTF-8 on every platform, with its separators left as they are.
QCoro::Task<void> NativesImpl::setDestPath(const ArcMutexSolverData& solver, QString path) {
    return call<void>([&] { return platform_.wire().wire_set_dest_path(); },
                      [&](auto function, std::int64_t port) {
                          wire_uint_8_list* text = platform_.apiToWireString(path);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), text);
                      },
                      decodeUnit);
}

QCoro::Task<void> NativesImpl::setMaxNumIterations(const ArcMutexSolverData& solver, std::int32_t count) {
    return QUINTOR_SOLVER_CALL(wire_set_max_num_iterations, decodeUnit,
                               platform_.apiToWireArcMutexSolverData(solver), count);
}

QCoro::Task<void> NativesImpl::setBigBlind(const ArcMutexSolverData& solver, std::int32_t chips) {
    return QUINTOR_SOLVER_CALL(wire_set_big_blind, decodeUnit, platform_.apiToWireArcMutexSolverData(solver),
                               chips);
}

// Gives a second handle, apart from the solver's. Cancelling, stopping and asking for progress,
// status or the unsaved reason all take this one. As in createSolver, the decoder owns a copy of
// the platform because it runs later.
QCoro::Task<ArcResultProgress> NativesImpl::buildSolver(const ArcMutexSolverData& solver) {
    return call<ArcResultProgress>(
        [&] { return platform_.wire().wire_build_solver(); },
        [&](auto function, std::int64_t port) {
            function(port, platform_.apiToWireArcMutexSolverData(solver));
        },
        [platform = platform_](const NativeValue& value) { return platform.decodeArcResultProgress(value); });
}

// The task finishes only when the library replies with a double. Each call has its own port, so
// replies to progress calls made meanwhile cannot be mixed up with this one.
QCoro::Task<double> NativesImpl::runSolver(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_run_solver, decodeDouble, platform_.apiToWireArcMutexSolverData(solver));
}

QCoro::Task<void> NativesImpl::cancelSolver(const ArcResultProgress& progress) {
    return QUINTOR_SOLVER_CALL(wire_cancel_solver, decodeUnit,
                               platform_.apiToWireArcResultProgress(progress));
}

QCoro::Task<double> NativesImpl::getSolveProgress(const ArcResultProgress& progress) {
    return QUINTOR_SOLVER_CALL(wire_get_solve_progress, decodeDouble,
                               platform_.apiToWireArcResultProgress(progress));
}

// Has the same shape as cancelSolver but calls another exported function; any difference between
// the two lies in the library.
QCoro::Task<void> NativesImpl::stopSolver(const ArcResultProgress& progress) {
    return QUINTOR_SOLVER_CALL(wire_stop_solver, decodeUnit, platform_.apiToWireArcResultProgress(progress));
}

// The reply is one array of exactly six figures, so all fields of the status come from a single
// answer.
QCoro::Task<SolveStatus> NativesImpl::getSolveStatus(const ArcResultProgress& progress) {
    return QUINTOR_SOLVER_CALL(wire_get_solve_status, decodeSolveStatus,
                               platform_.apiToWireArcResultProgress(progress));
}

QCoro::Task<QString> NativesImpl::getUnsavedReason(const ArcResultProgress& progress) {
    return QUINTOR_SOLVER_CALL(wire_get_unsaved_reason, decodeText, platform_.apiToWireArcResultProgress(progress));
}

QCoro::Task<QStringList> NativesImpl::getCurrentActions(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_current_actions, decodeTextList,
                               platform_.apiToWireArcMutexSolverData(solver));
}

QCoro::Task<QString> NativesImpl::getCurrentPlayer(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_current_player, decodeText,
                               platform_.apiToWireArcMutexSolverData(solver));
}

// The player number goes over as is; its meaning is not interpreted here.
QCoro::Task<QStringList> NativesImpl::getPrivateCardStr(const ArcMutexSolverData& solver,
                                                        std::int32_t player) {
    return QUINTOR_SOLVER_CALL(wire_get_private_card_str, decodeTextList,
                               platform_.apiToWireArcMutexSolverData(solver), player);
}

// A false reply is an ordinary result and does not throw, so callers must look at the value.
// Errors reported by the library arrive as a NativesError from the task. The same holds for
// dealCard, moveRoot and clearNodeLock.
QCoro::Task<bool> NativesImpl::playAction(const ArcMutexSolverData& solver, std::int32_t index) {
    return QUINTOR_SOLVER_CALL(wire_play_action, decodeBool, platform_.apiToWireArcMutexSolverData(solver),
                               index);
}

QCoro::Task<bool> NativesImpl::dealCard(const ArcMutexSolverData& solver, QString card) {
    return call<bool>([&] { return platform_.wire().wire_deal_card(); },
                      [&](auto function, std::int64_t port) {
                          wire_uint_8_list* text = platform_.apiToWireString(card);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), text);
                      },
                      decodeBool);
}

QCoro::Task<bool> NativesImpl::moveRoot(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_move_root, decodeBool, platform_.apiToWireArcMutexSolverData(solver));
}

// An empty history is still sent, as a record of length 0, so the library always gets a call.
QCoro::Task<void> NativesImpl::applyHistory(const ArcMutexSolverData& solver, QList<std::int32_t> history) {
    return call<void>([&] { return platform_.wire().wire_apply_history(); },
                      [&](auto function, std::int64_t port) {
                          wire_int_32_list* steps = platform_.apiToWireInt32List(history);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), steps);
                      },
                      decodeUnit);
}

// The texts go out as a list of text records while the answer is one packed int32 array. Its
// length is not compared with the number of cards.
QCoro::Task<QList<std::int32_t>> NativesImpl::getCardsIndex(const ArcMutexSolverData& solver,
                                                            QStringList cards) {
    return call<QList<std::int32_t>>([&] { return platform_.wire().wire_get_cards_index(); },
                                     [&](auto function, std::int64_t port) {
                                         wire_StringList* texts = platform_.apiToWireStringList(cards);
                                         function(port, platform_.apiToWireArcMutexSolverData(solver), texts);
                                     },
                                     decodeInt32List);
}

QCoro::Task<GameResultsResponse> NativesImpl::getGameResult(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_game_result, decodeGameResultsResponse,
                               platform_.apiToWireArcMutexSolverData(solver));
}

// The reply must hold exactly two integers, which decodeI32Array2 keeps in the order received.
QCoro::Task<I32Array2> NativesImpl::getTotalBetAmount(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_total_bet_amount, decodeI32Array2,
                               platform_.apiToWireArcMutexSolverData(solver));
}

QCoro::Task<QString> NativesImpl::getSpot(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_spot, decodeText, platform_.apiToWireArcMutexSolverData(solver));
}

// All three lists are encoded before the handle is shared. History and hands have the same record
// type, so their order in the call must be kept by hand. The lengths of hands and frequencies are
// not compared here.
QCoro::Task<void> NativesImpl::setNodeLock(const ArcMutexSolverData& solver, NodeLock lock) {
    return call<void>([&] { return platform_.wire().wire_set_node_lock(); },
                      [&](auto function, std::int64_t port) {
                          wire_int_32_list* history = platform_.apiToWireInt32List(lock.history);
                          wire_int_32_list* hands = platform_.apiToWireInt32List(lock.hands);
                          wire_float_64_list* frequencies = platform_.apiToWireFloat64List(lock.frequencies);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), history, hands, frequencies);
                      },
                      decodeUnit);
}

// Only the history is sent to say which lock is meant; hands and frequencies play no part.
QCoro::Task<bool> NativesImpl::clearNodeLock(const ArcMutexSolverData& solver, QList<std::int32_t> history) {
    return call<bool>([&] { return platform_.wire().wire_clear_node_lock(); },
                      [&](auto function, std::int64_t port) {
                          wire_int_32_list* line = platform_.apiToWireInt32List(history);
                          function(port, platform_.apiToWireArcMutexSolverData(solver), line);
                      },
                      decodeBool);
}

QCoro::Task<void> NativesImpl::clearNodeLocks(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_clear_node_locks, decodeUnit, platform_.apiToWireArcMutexSolverData(solver));
}

// Reads back the locks as the same NodeLock values that setNodeLock takes.
QCoro::Task<QList<NodeLock>> NativesImpl::getNodeLocks(const ArcMutexSolverData& solver) {
    return QUINTOR_SOLVER_CALL(wire_get_node_locks, decodeNodeLocks, platform_.apiToWireArcMutexSolverData(solver));
}

// Takes no solver handle: the path is the only argument, and the reply carries the spot text
// together with its nodes.
QCoro::Task<FirstNodesResponse> NativesImpl::readFirstNodes(QString path) {
    return call<FirstNodesResponse>(
        [&] { return platform_.wire().wire_read_first_nodes(); },
        [&](auto function, std::int64_t port) { function(port, platform_.apiToWireString(path)); },
        decodeFirstNodesResponse);
}

#undef QUINTOR_SOLVER_CALL
