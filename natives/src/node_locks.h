// Node locks resolved against a built game: for every node instance that a lock reaches, the hands whose
// strategy is fixed and their mix, in the instance's stored numbering.
//
// The solve keeps a locked hand's regrets proportional to its mix (re-imposed after every traversal, so
// regret matching plays the mix), and every reader of the average strategy puts the mix in its place, so
// the locked entries are exact however the cumulative sums round. Node instances without a lock pay one
// look-up in a byte per tree node where the average strategy is read, nothing in the training loops.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "game_tree.h"
#include "natives/solver.h"

namespace natives {

struct Game;

struct LockedHands {
    int actions = 0;
    std::vector<int> stored;  // positions in the instance's stored numbering (Game::storedHands)
    std::vector<int> list;    // the same hands' positions in the player's hand list (stored suits)
    std::vector<float> mix;   // action a of locked hand k at k * actions + a
};

class LockTable {
  public:
    // The locked hands of a node instance, or null.
    const LockedHands* find(int node, int context) const {
        if (node >= static_cast<int>(lockedNodes_.size()) || !lockedNodes_[node]) return nullptr;
        const auto found = instances_.find({node, context});
        return found == instances_.end() ? nullptr : &found->second;
    }
    bool empty() const { return instances_.empty(); }
    // fn(node, context, lockedHands) for every locked node instance.
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const auto& [key, hands] : instances_) fn(key.first, key.second, hands);
    }

  private:
    friend LockTable compileLocks(const Game& game, const std::vector<NodeLock>& locks);
    std::vector<char> lockedNodes_;  // per tree node: some instance of it is locked
    std::map<std::pair<int, int>, LockedHands> instances_;
};

// Resolves the locks in order (a later one wins for the hands both lock). Throws SolverError naming the
// problem for a lock that does not fit the game.
LockTable compileLocks(const Game& game, const std::vector<NodeLock>& locks);

// The node a lock's line leads to: its tree node, or SolverError when the line is not a decision node's.
int lockedTreeNode(const Game& game, const std::vector<int>& line);

// Makes the current strategy of every locked hand its mix: its regrets become the mix.
void imposeLockedRegrets(Game& game);

// Puts the locked mixes into a node instance's strategy (stored numbering, action a of hand h at
// a * hands + h).
void applyLockedStrategy(const Game& game, int node, int context, float* strategy, int hands);

}  // namespace natives
