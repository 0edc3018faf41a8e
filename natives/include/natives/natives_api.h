/*
 * The C interface of libnatives (natives.dll on Windows, libnatives.so elsewhere).
 *
 * Calling scheme: every wire_* operation takes the caller's reply port first, returns at once and does
 * its work on the library's own threads. Exactly one reply is posted per call, through the function
 * registered with natives_register_post_function. A reply is a NATIVES_LIST of two items: a NATIVES_INT
 * status (0 success, 1 error, 2 closed, 3 abort) and the value; an error reply carries a NATIVES_TEXT
 * that names the problem.
 *
 * Records: argument records are allocated with the new_* functions, filled by the caller and belong to
 * the library from the moment they are passed to an operation; the library frees them.
 *
 * Handles: a solver (ArcMutexSolverData) and its progress state (ArcResultProgress) are
 * reference-counted. A handle reply (a list of the address and the size in bytes) gives the caller one
 * reference, which it releases with drop_opaque_*. To pass a handle to an operation, the caller takes a
 * new reference with share_opaque_* and puts it into the handle record; the library releases that
 * reference when the call is done. A record with a null pointer makes the operation reply with an error.
 *
 * Ordering: calls on one solver run one after the other in the order they were made;
 * wire_get_solve_progress and wire_cancel_solver on a progress handle are answered at once, also while
 * wire_run_solver is pending.
 */
#ifndef NATIVES_NATIVES_API_H
#define NATIVES_NATIVES_API_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(NATIVES_BUILDING_LIBRARY)
#define NATIVES_API __declspec(dllexport)
#else
#define NATIVES_API __declspec(dllimport)
#endif
#else
#define NATIVES_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct wire_uint_8_list {
    uint8_t* ptr;
    int32_t len;
} wire_uint_8_list;

typedef struct wire_int_32_list {
    int32_t* ptr;
    int32_t len;
} wire_int_32_list;

typedef struct wire_float_64_list {
    double* ptr;
    int32_t len;
} wire_float_64_list;

typedef struct wire_StringList {
    wire_uint_8_list** ptr;
    int32_t len;
} wire_StringList;

typedef struct wire_ArcMutexSolverData {
    const void* ptr;
} wire_ArcMutexSolverData;

typedef struct wire_ArcResultProgress {
    const void* ptr;
} wire_ArcResultProgress;

typedef enum {
    NATIVES_UNIT = 0,
    NATIVES_BOOL = 1,
    NATIVES_INT = 2,
    NATIVES_DOUBLE = 3,
    NATIVES_TEXT = 4,
    NATIVES_LIST = 5,
    NATIVES_INT32_ARRAY = 6,
    NATIVES_FLOAT64_ARRAY = 7
} NativesKind;

typedef struct NativesMessage {
    int32_t kind;
    union {
        bool as_bool;
        int64_t as_int;
        double as_double;
        struct {
            const char* data;
            int64_t length;
        } as_text; /* UTF-8 */
        struct {
            const struct NativesMessage* items;
            int64_t length;
        } as_list;
        struct {
            const int32_t* data;
            int64_t length;
        } as_int32_array;
        struct {
            const double* data;
            int64_t length;
        } as_float64_array;
    } value;
} NativesMessage;

/* Posts a reply to a port. The message and everything it points to are valid only during the call.
 * Answers whether the reply was delivered. */
typedef bool (*NativesPostFn)(int64_t port, const NativesMessage* message);

NATIVES_API void natives_register_post_function(NativesPostFn fn);

/* Record allocators. A negative length gives a null pointer. */
NATIVES_API wire_uint_8_list* new_uint_8_list_0(int32_t len);
NATIVES_API wire_int_32_list* new_int_32_list_0(int32_t len);
NATIVES_API wire_float_64_list* new_float_64_list_0(int32_t len);
NATIVES_API wire_StringList* new_StringList_0(int32_t len);
NATIVES_API wire_ArcMutexSolverData new_ArcMutexSolverData(void);
NATIVES_API wire_ArcResultProgress new_ArcResultProgress(void);

/* Handle references. */
NATIVES_API const void* share_opaque_ArcMutexSolverData(const void* ptr);
NATIVES_API void drop_opaque_ArcMutexSolverData(const void* ptr);
NATIVES_API const void* share_opaque_ArcResultProgress(const void* ptr);
NATIVES_API void drop_opaque_ArcResultProgress(const void* ptr);

/* Operations. Reply kinds: unit (NATIVES_UNIT), bool, float (NATIVES_DOUBLE), text, text list (LIST of
 * TEXT), integer list (INT32_ARRAY), integer pair (INT32_ARRAY of 2), handle (LIST of INT address and INT
 * size), game result (LIST of 16 slots, see wire_get_game_result). */
NATIVES_API void wire_init_backend(int64_t port_);                                /* unit */
NATIVES_API void wire_create_solver(int64_t port_);                               /* handle */
NATIVES_API void wire_set_ip_range(int64_t port_, wire_ArcMutexSolverData solver, /* unit */
                                   wire_uint_8_list* range);
NATIVES_API void wire_set_oop_range(int64_t port_, wire_ArcMutexSolverData solver, /* unit */
                                    wire_uint_8_list* range);
NATIVES_API void wire_set_flop_cards(int64_t port_, wire_ArcMutexSolverData solver, /* unit */
                                     wire_uint_8_list* cards);
NATIVES_API void wire_set_flop_bet_size(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                        wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes);
NATIVES_API void wire_set_turn_bet_sizes(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                         wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes);
NATIVES_API void wire_set_river_bet_sizes(int64_t port_, wire_ArcMutexSolverData solver, bool is_ip,
                                          wire_uint_8_list* bet_sizes, wire_uint_8_list* raise_sizes);
NATIVES_API void wire_set_starting_pot(int64_t port_, wire_ArcMutexSolverData solver, int32_t pot);
NATIVES_API void wire_set_effect_stack(int64_t port_, wire_ArcMutexSolverData solver, int32_t stack);
NATIVES_API void wire_set_max_thread_count(int64_t port_, wire_ArcMutexSolverData solver, int32_t threads);
NATIVES_API void wire_set_rake_rate(int64_t port_, wire_ArcMutexSolverData solver, double rate);
NATIVES_API void wire_set_rake_cap(int64_t port_, wire_ArcMutexSolverData solver, double cap);
NATIVES_API void wire_set_target_exploitability(int64_t port_, wire_ArcMutexSolverData solver, float target);
NATIVES_API void wire_set_dest_path(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* path);
NATIVES_API void wire_set_max_num_iterations(int64_t port_, wire_ArcMutexSolverData solver, int32_t count);
/* The chips that make one big blind (default 1): pot, stack, rake cap and every amount are in chips; the
 * unit travels with the spot and its solution file. */
NATIVES_API void wire_set_big_blind(int64_t port_, wire_ArcMutexSolverData solver, int32_t chips);
/* wire_build_solver replies with an error that names both figures when the game's storage needs more
 * memory than the machine has available (the environment variable QUINTOR_SOLVER_MEMORY_LIMIT_MB, in MiB,
 * lowers that figure). wire_run_solver replies with the exploitability of the last check as a fraction of
 * the starting pot, or NATIVES_UNKNOWN_EXPLOITABILITY (negative, which no measure gives) when the run was
 * cancelled before its first check. */
#define NATIVES_UNKNOWN_EXPLOITABILITY (-1.0)
NATIVES_API void wire_build_solver(int64_t port_, wire_ArcMutexSolverData solver);        /* handle */
NATIVES_API void wire_run_solver(int64_t port_, wire_ArcMutexSolverData solver);          /* float */
NATIVES_API void wire_cancel_solver(int64_t port_, wire_ArcResultProgress progress);      /* unit */
NATIVES_API void wire_get_solve_progress(int64_t port_, wire_ArcResultProgress progress); /* float */
/* Ends a running solve early like wire_cancel_solver; wire_run_solver then replies with the exploitability
 * of the strategy reached, measured after the stop. */
NATIVES_API void wire_stop_solver(int64_t port_, wire_ArcResultProgress progress); /* unit */
/* Where the solve stands, a FLOAT64_ARRAY of 6: progress (0..1), iterations done, exploitability of the
 * last check (fraction of the starting pot, or NATIVES_UNKNOWN_EXPLOITABILITY), seconds of the current or
 * last run, 1 while a run executes else 0, and the engine's memory in bytes. */
NATIVES_API void wire_get_solve_status(int64_t port_, wire_ArcResultProgress progress);
/* Why the last run's solution file was not written: the writer's message naming the file and the cause, or
 * "" when it was written or none was due. wire_run_solver replies with that message as its error, yet the
 * strategies reached stay in the solver: a caller that asks here can keep walking them. */
NATIVES_API void wire_get_unsaved_reason(int64_t port_, wire_ArcResultProgress progress); /* text */
NATIVES_API void wire_get_current_actions(int64_t port_, wire_ArcMutexSolverData solver); /* text list */
NATIVES_API void wire_get_current_player(int64_t port_, wire_ArcMutexSolverData solver);  /* text */
NATIVES_API void wire_get_private_card_str(int64_t port_, wire_ArcMutexSolverData solver,
                                           int32_t player); /* text list */
NATIVES_API void wire_play_action(int64_t port_, wire_ArcMutexSolverData solver, int32_t index); /* bool */
NATIVES_API void wire_deal_card(int64_t port_, wire_ArcMutexSolverData solver, wire_uint_8_list* card);
NATIVES_API void wire_move_root(int64_t port_, wire_ArcMutexSolverData solver); /* bool */
NATIVES_API void wire_apply_history(int64_t port_, wire_ArcMutexSolverData solver,
                                    wire_int_32_list* history); /* unit */
NATIVES_API void wire_get_cards_index(int64_t port_, wire_ArcMutexSolverData solver,
                                      wire_StringList* cards); /* integer list */
/* Game result slots: 0 TEXT "oop", "ip", "chance" or "terminal"; 1 INT action count; 2 INT number of
 * private hands of the player to act (0 at chance and terminal nodes); 3 INT32_ARRAY of 2, the pot the
 * equity realisation is measured against (OOP, IP); then FLOAT64_ARRAYs: 4/5 weights OOP/IP, 6/7
 * normalizers OOP/IP, 8/9 equities OOP/IP, 10/11 EVs OOP/IP, 12/13 equity realisations OOP/IP, 14 the
 * strategy of the player to act (action j of hand i at j * hands + i), 15 the EV of each action for each
 * hand of the player to act, laid out like 14 (empty at chance and terminal nodes). */
NATIVES_API void wire_get_game_result(int64_t port_, wire_ArcMutexSolverData solver);
NATIVES_API void wire_get_total_bet_amount(int64_t port_, wire_ArcMutexSolverData solver); /* pair */
/* The built solver's spot as JSON (the spot file format): for a solver that loaded its solution file, the
 * file's own spot. */
NATIVES_API void wire_get_spot(int64_t port_, wire_ArcMutexSolverData solver); /* text */
/* The first positions of a solution file without building a solver: the root and the position after each
 * of the root's actions, as a solver that loads the file gives them. A file of format 3 is read only as far
 * as the figures it keeps of those positions (header, spot and figures, each checked; never the
 * strategies), so the call costs milliseconds whatever the file's size. Reply: LIST of 2, the file's spot
 * as JSON (TEXT, as wire_get_spot gives it) and a LIST with one item per position, root first: a LIST of 2,
 * the actions there (text list, as wire_get_current_actions) and the game result (as wire_get_game_result).
 * Calls run side by side on the library's file-reading threads. */
NATIVES_API void wire_read_first_nodes(int64_t port_, wire_uint_8_list* path);

/* Node locks on a built solver (docs/solver.md, Node locks). A lock fixes the strategy of hands of the
 * player to act at one decision node; the solve never changes it and the other player answers it.
 * wire_run_solver continues the solve from the strategies reached (also after a finished run), so a lock
 * set between runs takes effect in the next one; the exploitability it reports then counts only what a
 * player gains where they are free. Every lock call that fails replies with an error naming the problem
 * and changes nothing; a solver loaded from its solution file keeps the locks it was solved with and
 * refuses new ones.
 *
 * history: the node's line from the root as in wire_apply_history (action indices, card indices at
 * chance nodes), where -1 at a chance node stands for every card that can come there. hands: positions
 * in the acting player's whole hand list (wire_get_private_card_str at the root); empty locks every hand.
 * frequencies: one mix for all locked hands (one frequency per action, in the order of
 * wire_get_current_actions), or one per action and hand: action j of locked hand k at
 * j * (number of locked hands) + k. Each hand's frequencies sum to 1 (within 0.001). A lock on the line of
 * an existing lock replaces it. */
NATIVES_API void wire_set_node_lock(int64_t port_, wire_ArcMutexSolverData solver, wire_int_32_list* history,
                                    wire_int_32_list* hands, wire_float_64_list* frequencies); /* unit */
/* Removes the lock of that line; replies whether there was one. */
NATIVES_API void wire_clear_node_lock(int64_t port_, wire_ArcMutexSolverData solver,
                                      wire_int_32_list* history);                      /* bool */
NATIVES_API void wire_clear_node_locks(int64_t port_, wire_ArcMutexSolverData solver); /* unit */
/* The locks in the order they were set: a LIST with one LIST per lock of INT32_ARRAY history, INT32_ARRAY
 * hands (as given to wire_set_node_lock; empty for every hand) and FLOAT64_ARRAY frequencies. */
NATIVES_API void wire_get_node_locks(int64_t port_, wire_ArcMutexSolverData solver);

#ifdef __cplusplus
}
#endif

#endif /* NATIVES_NATIVES_API_H */
