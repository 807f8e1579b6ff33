// Team balancing of NetworkManager. Every client of a team room recounts the teams once a second
// from the same room properties, and only the newest member of an over-full team moves: clients
// that see the same room move one member per surplus, and no vote is needed.
#include <algorithm>

#include "engine/net/NetworkService.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/TeamExtensions.h"

namespace game {

namespace {

struct PlayersPerTeamSlot {
    NetworkManager::TeamTable Table;
};

}  // namespace

NetworkManager::TeamTable& NetworkManager::PlayersPerTeam() {
    return engine::World::Current().Get<PlayersPerTeamSlot>().Table;
}

void NetworkManager::FindTeam(int maxPlayer) {
    auto* client = Client();
    const auto* local = client ? client->LocalPlayer() : nullptr;
    if (!local) return;
    auto& teams = PlayersPerTeam();
    const int half = maxPlayer / 2;
    // The smaller team, Red on a tie, and only one below its share.
    for (int i = 0; i < half; ++i) {
        for (ETeam team : {ETeam::Red, ETeam::Blue}) {
            if (teams[team].size() == static_cast<std::size_t>(i)) {
                TeamExtensions::SetTeam(*local, team);
                return;
            }
        }
    }
}

void NetworkManager::UpdateTeams(int maxPlayer) {
    auto& teams = PlayersPerTeam();
    for (auto& [team, members] : teams) members.clear();
    for (ETeam team : {ETeam::None, ETeam::Red, ETeam::Blue, ETeam::Max}) teams[team];
    auto* client = Client();
    const auto* room = client ? client->CurrentRoom() : nullptr;
    const auto* local = client ? client->LocalPlayer() : nullptr;
    if (!room || !local) return;
    for (const auto* member : room->Players())
        if (!member->inactive) teams[TeamExtensions::GetTeam(*member)].push_back(*member);

    const ETeam mine = TeamExtensions::GetTeam(*local);
    if (mine == ETeam::None) return;
    const auto& members = teams[mine];
    if (members.size() <= static_cast<std::size_t>(maxPlayer / 2)) return;
    const auto newest = std::max_element(members.begin(), members.end(),
                                         [](const auto& a, const auto& b) { return a.actor < b.actor; });
    if (newest->actor == local->actor) FindTeam(maxPlayer);
}

}  // namespace game
