// Fail-hard negamax alpha-beta with transposition-table leaves and a quiescence search.
#pragma once

#include <cstdint>

#include "board/position.h"

namespace search {

constexpr int MATE_VALUE = 10000;
constexpr int ROOT_BOUND = 200000;
constexpr int QUIESCENCE_PLIES = 50;
constexpr int PV_MOVE_BONUS = 10000000;
constexpr int PICK_FLOOR = -20000;

// Plies below the root of the running search; indexes the move stack and the
// per-ply arrays. 0 whenever no search runs.
extern int search_ply;
// Quiet-move ordering scores, from * 64 + to, raised where a move improves alpha.
extern int32_t HistoryTable[64 * 64];
// No entry of HistoryTable is higher; cleared with it.
extern int32_t history_max;
// Whether depth-1 nodes list their quiet moves only when the captures and
// promotions have not ended them. The tree searched is the same either way;
// off, every node lists all its moves at once.
extern bool quiet_moves_late;

// Row p is the variation found at ply p, in columns p .. pv_end[p] - 1.
extern board::Move PvTable[board::MAX_PLY][board::MAX_PLY];
extern int pv_end[board::MAX_PLY];
extern int on_pv_path;
extern int ab_nodes, q_nodes, max_q_ply;

// Set when a running search must be abandoned; every level then takes back its
// move and returns without touching the variation. Cleared by the driver.
extern int abort_search;

int search(int depth, int alpha, int beta);
int quiescence_search(int alpha, int beta, int qdepth);
int pick_move(int index);
void boost_pv_move();

}  // namespace search
