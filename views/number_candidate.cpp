/*
 * Turns a key press into a move or a pick of the shared KeyCandidate, where 0 means that none is
 * shown. Only moves are carried out here; the caller acts on the returned pick.
 */
#include "views/number_candidate.h"

#include "framework/globals.h"

CandidateKey ApplyCandidateKey(const Message& key, int start, int columnStep)
{
    int step = 0;
    switch (Key(key.id)) {
    case Key::Up:
        step = -1;
        break;
    case Key::Down:
        step = 1;
        break;
    case Key::Left:
        step = -columnStep;
        break;
    case Key::Right:
        step = columnStep;
        break;
    case Key::Space:
        if (KeyCandidate == 0)
            return CandidateKey::Other;
        return key.shift ? CandidateKey::RightPick : CandidateKey::LeftPick;
    case Key::Return:
    case Key::Enter:
        return KeyCandidate == 0 ? CandidateKey::Other : CandidateKey::LeftPick;
    case Key::Menu:
        return KeyCandidate == 0 ? CandidateKey::Other : CandidateKey::RightPick;
    }
    // The first arrow shows start itself, without its step. A step past 1 or 54 is dropped, not
    // shortened: from 50, a step of 10 leaves 50, yet Moved is still returned.
    if (KeyCandidate == 0)
        KeyCandidate = std::int16_t(start);
    else if (const int to = KeyCandidate + step; to >= 1 && to <= 54)
        KeyCandidate = std::int16_t(to);
    return CandidateKey::Moved;
}

void SayCandidate(std::vector<std::string>& lines)
{
    if (KeyCandidate != 0)
        lines.push_back("candidate number " + std::to_string(KeyCandidate));
}
