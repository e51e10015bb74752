// Attack sets, built once from the ray tables; sliding attacks through magic
// multiplication with fixed factors.
#include "board/bitboard.h"

#include <cassert>
#include <cstddef>

#include "board/tables.h"
#include "platform/memory.h"

namespace board {

AttackTablesT AttackTables;
Magic RookMagics[64];
Magic BishopMagics[64];

namespace {

// A rook on any square sees at most 2^12 blocker patterns, a bishop 2^9.
constexpr std::size_t ROOK_SLOTS = 102400, BISHOP_SLOTS = 5248;
// Both kinds' attack sets, in one block on a large page where the system gives
// one: filling them would otherwise fault in some two hundred small pages, which
// the lookups would then spread over as many address translations. The array is
// the fallback, never touched otherwise.
Bitboard FallbackStore[ROOK_SLOTS + BISHOP_SLOTS];

Bitboard* attack_store() {
  static Bitboard* const store = [] {
    auto* block = static_cast<Bitboard*>(platform::allocate_large(sizeof(FallbackStore)));
    if (block == nullptr) return FallbackStore;
    for (std::size_t i = 0; i < ROOK_SLOTS + BISHOP_SLOTS; ++i) block[i] = 0;
    return block;
  }();
  return store;
}

// The four lines from first_direction on, each up to and including its first
// occupied square, from the ray tables (which must be filled).
Bitboard line_union(Square s, Bitboard occupied, int first_direction) {
  Bitboard a = 0;
  for (int d = first_direction; d < first_direction + 4; ++d) a |= line_attacks(d, s, occupied);
  return a;
}

// The squares whose occupancy matters: the lines without their last square, which
// is reached whatever stands on it.
Bitboard relevant_mask(Square s, int first_direction) {
  Bitboard m = 0;
  for (int d = first_direction; d < first_direction + 4; ++d) {
    Bitboard ray = AttackTables.ray[d][s];
    if (ray != 0) m |= ray & ~bit(direction_rises(d) ? msb(ray) : lsb(ray));
  }
  return m;
}

// Factors that map every blocker pattern of a square to a slot of its own attack
// set (found once by a random search; fill_magics checks each).
// clang-format off
constexpr Bitboard RookFactors[64] = {
0x1080004008801020ull, 0x0840092002C03000ull, 0x1900200010400900ull, 0x0880100008000480ull,
0x4200100420080200ull, 0x8100020100080400ull, 0x0200040110886200ull, 0x0200008040220411ull,
0x0404800084400220ull, 0x0000401000402000ull, 0x0086001081220440ull, 0x0408800800100280ull,
0x000A001201040820ull, 0x8848800200840080ull, 0x4001000100040200ull, 0x0442000102105084ull,
0x9080010020804100ull, 0x0040404000201009ull, 0x0000808010002009ull, 0x2200090021D00100ull,
0x0008008008040080ull, 0x0004004002010040ull, 0x0011040008015042ull, 0x00000A0001768104ull,
0x0000800080204009ull, 0x2010004140002001ull, 0x9800200280100080ull, 0x1000100080080080ull,
0x0442000A00049020ull, 0x2100040080020080ull, 0x0800120400900148ull, 0x0010040A00128541ull,
0x2800804000800030ull, 0x1010002000400041ull, 0x4000200011004100ull, 0x0610008410800800ull,
0x0400802402800800ull, 0xC100020080800400ull, 0x0002000802000401ull, 0x0182085882000401ull,
0x0220204000808000ull, 0x2860100040024022ull, 0x0001002004110040ull, 0x99101042000A0020ull,
0x0004080004008080ull, 0x0010040002008080ull, 0x2012004881020004ull, 0x8300842444820011ull,
0x0088403882010200ull, 0x0820400080210100ull, 0x0110910040A00300ull, 0x0801100280080480ull,
0x0242009008200600ull, 0x1002000489500200ull, 0x0040800200010080ull, 0x0091800041000080ull,
0x0000209300488001ull, 0x04C1002414824001ull, 0x020020000B001041ull, 0x7000100004200901ull,
0x8002002004100802ull, 0x30010002084C0007ull, 0x0888221800813004ull, 0x4000002840840112ull,
};
constexpr Bitboard BishopFactors[64] = {
0xA010041108003100ull, 0x006082020A002900ull, 0x6810010619200000ull, 0x08281A0520000408ull,
0x0001104001000400ull, 0x0018901008048400ull, 0x00040A0210245280ull, 0x000200210808A402ull,
0x9140048410821200ull, 0x0800091010820041ull, 0x20504804832202C0ull, 0x0100091401081000ull,
0x8021011140000012ull, 0x0810020804450400ull, 0x208B0542109008A2ull, 0x0080084A08040204ull,
0x0040E2A80811244Cull, 0x2505022008008108ull, 0x0430220100420040ull, 0x010A040420220040ull,
0x1105000290400000ull, 0x0093001200822120ull, 0x4000A62048043004ull, 0x280120048A015004ull,
0x006090002A020814ull, 0x44042000240800D0ull, 0x01102800040A4400ull, 0x1004080080220040ull,
0x0001001011004024ull, 0x0010044000805040ull, 0x0914041200820100ull, 0x0004821012821480ull,
0x0024040500C05021ull, 0x0088611002080200ull, 0x0116080A00040020ull, 0x4000020080080080ull,
0x2450450140840040ull, 0x0000880201484100ull, 0x0222020404020092ull, 0x8081110600002E00ull,
0x2842101105000801ull, 0x1100809008001025ull, 0x00020202221C0400ull, 0x0422014022009020ull,
0x0210046102100C00ull, 0xC004008082029102ull, 0x00AA461801101200ull, 0x0404080080201108ull,
0x020542108C205002ull, 0x0410544804100100ull, 0x0040910841100000ull, 0x0400200042021100ull,
0x00004204850400C0ull, 0x0200100410A42102ull, 0x1040020801210102ull, 0x0805040410420000ull,
0x2884804130100200ull, 0x800C262201242000ull, 0x1058000194108800ull, 0x0014221054420204ull,
0x0104000012A02200ull, 0x0200881003300100ull, 0x0140400202840100ull, 0x0402020801010201ull,
};
// clang-format on

// Fills the attack slots of one piece kind. Returns false if a factor sent two
// patterns with different attack sets to one slot, which the tests would catch.
bool fill_magics(Magic* magics, Bitboard* store, const Bitboard* factors, int first_direction) {
  bool exact = true;
  Bitboard* next = store;
  for (Square s = 0; s < 64; ++s) {
    Magic& m = magics[s];
    m.mask = relevant_mask(s, first_direction);
    int bits = __builtin_popcountll(m.mask);
    m.shift = 64 - bits;
    m.factor = factors[s];
    m.attacks = next;
    Bitboard sub = 0;
    do {
      Bitboard a = line_union(s, sub, first_direction);
      Bitboard& slot = next[(sub * m.factor) >> m.shift];
      if (slot != 0 && slot != a) exact = false;
      slot = a;
      sub = (sub - m.mask) & m.mask;
    } while (sub != 0);
    next += std::size_t{1} << bits;
  }
  return exact;
}

}  // namespace

void init_bitboards() {
  for (Square s = 0; s < 64; ++s) {
    for (int d = 0; d < LINE_DIRECTIONS; ++d) {
      Bitboard line = 0;
      for (int k = 0; k < 7; ++k) {
        int t = ray(QUEEN, s, d, k);
        if (t == RAY_END) break;
        line |= bit(t);
      }
      AttackTables.ray[d][s] = line;
    }
    AttackTables.open_lines[0][s] = AttackTables.open_lines[1][s] = 0;
    for (int d = 0; d < LINE_DIRECTIONS; ++d)
      AttackTables.open_lines[d < 4 ? 0 : 1][s] |= AttackTables.ray[d][s];
    for (Square t = 0; t < 64; ++t)
      AttackTables.line_direction[s][t] = AttackTables.knight_direction[s][t] = -1;
    for (int d = 0; d < LINE_DIRECTIONS; ++d)
      for (Bitboard line = AttackTables.ray[d][s]; line;)
        AttackTables.line_direction[s][pop_lsb(line)] = static_cast<int8_t>(d);
    AttackTables.knight[s] = AttackTables.king[s] = 0;
    AttackTables.knight_count[s] = AttackTables.king_count[s] = 0;
    for (int d = 0; d < 8; ++d) {
      int n = ray(KNIGHT, s, d, 0);
      if (n != RAY_END) {
        AttackTables.knight_direction[s][n] = static_cast<int8_t>(d);
        AttackTables.knight[s] |= bit(n);
        AttackTables.knight_steps[s][AttackTables.knight_count[s]++] = static_cast<int8_t>(n);
      }
      int k = ray(KING, s, d, 0);
      if (k != RAY_END) {
        AttackTables.king[s] |= bit(k);
        AttackTables.king_steps[s][AttackTables.king_count[s]++] = static_cast<int8_t>(k);
      }
    }
    int f = file_of(s);
    Bitboard white = 0, black = 0;
    if (f != 0 && s + 7 < 64) white |= bit(s + 7);
    if (f != 7 && s + 9 < 64) white |= bit(s + 9);
    if (f != 0 && s - 9 >= 0) black |= bit(s - 9);
    if (f != 7 && s - 7 >= 0) black |= bit(s - 7);
    AttackTables.pawn[WHITE][s] = white;
    AttackTables.pawn[BLACK][s] = black;
    AttackTables.leaper[KNIGHT][s] = AttackTables.knight[s];
    AttackTables.leaper[KING][s] = AttackTables.king[s];
  }
  Bitboard* store = attack_store();
  bool rooks = fill_magics(RookMagics, store, RookFactors, 0);
  bool bishops = fill_magics(BishopMagics, store + ROOK_SLOTS, BishopFactors, 4);
  assert(rooks && bishops);
  (void)rooks;
  (void)bishops;
}

}  // namespace board
