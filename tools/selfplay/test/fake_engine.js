#!/usr/bin/env node
// Stand-in engine for the driver's own tests. It speaks the part of the xboard
// loop the driver uses, plays FAKE_LINE's moves (blank-separated) and then
// random legal ones, announces the end of the game as the real engine does
// (mate, stalemate, fourth occurrence, fifty moves), and misbehaves as
// FAKE_FAULT says, at the FAKE_PLY-th ply of the game (0 = the first):
//   illegal    sends e2e5 instead of its move
//   refuse     answers the received move with an error line
//   crash      exits with status 3 instead of moving
//   silent     never answers
//   falsemate  announces "1-0 {-White mates-}" after the move
//   earlyrep   announces repetition at the second occurrence
//   noend      never announces the end of a game
"use strict";

const path = require("path");
const readline = require("readline");
const { Chess } = require(path.join(__dirname, "..", "node_modules", "chess.js"));

const fault = process.env.FAKE_FAULT || "";
const faultPly = Number(process.env.FAKE_PLY || 0);
const line = (process.env.FAKE_LINE || "").split(/\s+/).filter(Boolean);

let game;
let seen;
let colour = "b";

function key() {
  return game.fen().split(" ").slice(0, 4).join(" ");
}

function reset() {
  game = new Chess();
  seen = new Map([[key(), 1]]);
}

function say(text) {
  process.stdout.write(text + "\n");
}

function apply(text) {
  const m = game
    .moves({ verbose: true })
    .find((c) => c.from + c.to + (c.promotion || "") === text || (c.from + c.to === text && c.promotion === "q"));
  if (!m) return false;
  game.move(m);
  seen.set(key(), (seen.get(key()) || 0) + 1);
  return true;
}

function atFault(kind) {
  return fault === kind && game.history().length === faultPly;
}

// The end test after every move; true when the game is over (and reset).
function gameEnded() {
  let result = null;
  if (fault === "falsemate" && game.history().length === faultPly + 1) result = "1-0 {-White mates-}";
  else if (fault === "noend") result = null;
  else if (game.isCheckmate()) result = game.turn() === "w" ? "0-1 {-Black mates-}" : "1-0 {-White mates-}";
  else if (game.isStalemate()) result = "1/2-1/2 {-Stalemate-}";
  else if ((seen.get(key()) || 0) === (fault === "earlyrep" ? 2 : 4)) result = "1/2-1/2 {Draw by repetition}";
  else if (Number(game.fen().split(" ")[4]) >= 100) result = "1/2-1/2 {Draw by fifty move rule}";
  if (!result) return false;
  say(result);
  reset();
  colour = null;
  return true;
}

function engineTurn() {
  if (gameEnded()) return;
  if (atFault("crash")) process.exit(3);
  if (atFault("silent")) {
    colour = "silent";
    return;
  }
  let text;
  if (atFault("illegal")) {
    text = "e2e5";
  } else {
    const ply = game.history().length;
    const moves = game.moves({ verbose: true }).map((m) => m.from + m.to + (m.promotion || ""));
    if (moves.length === 0) {
      say("(no legal moves)");
      colour = null;
      return;
    }
    text = ply < line.length && moves.includes(line[ply]) ? line[ply] : moves[Math.floor(Math.random() * moves.length)];
  }
  say("move " + text);
  if (apply(text)) gameEnded();
}

function command(text) {
  const word = text.trim().split(/\s+/)[0];
  if (word === "") return;
  if (word === "quit") process.exit(0);
  if (colour === "silent") return;
  if (word === "xboard" || word === "sd" || word === "st") return;
  if (word === "new") {
    reset();
    colour = "b";
  } else if (word === "force") {
    colour = null;
  } else if (word === "go") {
    colour = game.turn();
  } else if (/^[a-h][1-8][a-h][1-8][nbrq]?$/.test(word) && !atFault("refuse") && apply(word)) {
    if (gameEnded()) return;
  } else {
    say("Error (unknown command): " + word);
    return;
  }
  if (colour === game.turn()) engineTurn();
}

reset();
readline.createInterface({ input: process.stdin, terminal: false }).on("line", command);
