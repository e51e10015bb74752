// Independent referee for the self-play driver: chess.js judges every move and
// the state of the game. One command per stdin line, one JSON reply per line:
//   new              -> {"ok":true}                     back to the initial position
//   move e2e4        -> {"legal":true,"san":..,"fen":..,"status":{..}} or {"legal":false}
//   candidates       -> {"moves":[{"uci","ends","pawn","capture"}..]}  every legal move,
//                       "ends" when playing it would finish the game by any rule
//   status           -> {"status":{..}}
"use strict";

const readline = require("readline");
const { Chess } = require("chess.js");

let game = new Chess();
// Occurrences of each position (placement, side, castling rights, en-passant
// square when a capture there is legal): counted here rather than trusted to
// chess.js's internal table, so the driver can report the exact count.
let seen = new Map();

function positionKey() {
  return game.fen().split(" ").slice(0, 4).join(" ");
}

function reset() {
  game = new Chess();
  seen = new Map([[positionKey(), 1]]);
}

function status() {
  return {
    turn: game.turn(),
    check: game.inCheck(),
    checkmate: game.isCheckmate(),
    stalemate: game.isStalemate(),
    threefold: game.isThreefoldRepetition(),
    occurrences: seen.get(positionKey()) || 0,
    fifty: game.isDrawByFiftyMoves(),
    halfmoves: Number(game.fen().split(" ")[4]),
    insufficient: game.isInsufficientMaterial(),
    over: game.isGameOver(),
  };
}

function uciOf(m) {
  return m.from + m.to + (m.promotion || "");
}

// Co-ordinate text as the engine prints it: from, to, and a promotion letter.
function play(text) {
  if (!/^[a-h][1-8][a-h][1-8][nbrq]?$/.test(text)) return null;
  const from = text.slice(0, 2);
  const to = text.slice(2, 4);
  const promotion = text.length > 4 ? text[4] : undefined;
  // Refuse a promotion letter on a move that is no promotion, and a promotion
  // without one, instead of letting the library guess.
  const match = game
    .moves({ verbose: true })
    .find((m) => m.from === from && m.to === to && (m.promotion || undefined) === promotion);
  if (!match) return null;
  const done = game.move({ from, to, promotion });
  const key = positionKey();
  seen.set(key, (seen.get(key) || 0) + 1);
  return done;
}

function candidates() {
  const list = [];
  for (const m of game.moves({ verbose: true })) {
    game.move(m);
    const key = positionKey();
    const ends = game.isGameOver() || (seen.get(key) || 0) + 1 >= 3;
    game.undo();
    list.push({
      uci: uciOf(m),
      ends,
      pawn: m.piece === "p",
      capture: m.captured !== undefined,
    });
  }
  return list;
}

function answer(line) {
  const [word, arg] = line.trim().split(/\s+/);
  switch (word) {
    case "new":
      reset();
      return { ok: true };
    case "move": {
      const done = play(arg || "");
      if (!done) return { legal: false };
      return { legal: true, san: done.san, fen: game.fen(), status: status() };
    }
    case "candidates":
      return { moves: candidates() };
    case "status":
      return { status: status(), fen: game.fen() };
    default:
      return { error: "unknown command: " + word };
  }
}

reset();
const input = readline.createInterface({ input: process.stdin, terminal: false });
input.on("line", (line) => {
  if (line.trim() === "") return;
  process.stdout.write(JSON.stringify(answer(line)) + "\n");
});
