#pragma once

// The engine kit plus what the event tests need: a fixed GUID, a clock that stands still, a real
// game.bin in a fresh temp folder, and selections filled like the dialog fills them.

#include "EngineTestKit.h"

#include "game/EventChecks.h"
#include "game/GameEvents.h"
#include "game/GameFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

using TJSON = nlohmann::ordered_json;

inline const std::string Guid1 = "{11111111-2222-3333-4444-555555555555}";

struct TTempDir
{
    std::filesystem::path Path;
    TTempDir()
    {
        std::random_device rd;
        Path = std::filesystem::temp_directory_path() /
               ("hockeys-events-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string &name) const { return (Path / name).string(); }
};

struct TEventsKit : TEngineKit
{
    TTempDir Dir;
    // 14:05:09 UTC on some day; the manual clock reads its time of day in UTC.
    TManualClock Clock{IClock::TimePoint{std::chrono::seconds{1'700'000'000 / 86400 * 86400 + 14 * 3600 + 5 * 60 + 9}}};
    std::unique_ptr<TGameFile> File;

    TEventsKit()
    {
        Game.R.Tournament.Set("t-1");
        Game.R.Protocol.Set("p-1");
        Play(1, 600, 600);
        File = TGameFile::Create(Dir.File("game.bin"), Game.R);
    }

    TPlayer P(TSide s, int index) { return Game.Team(s).Players[index]; }

    EventSelection Sel(TEventKind kind, std::uint32_t minutes = 10, std::uint32_t seconds = 0)
    {
        EventSelection sel;
        sel.Kind = kind;
        sel.TimeMinutes = minutes;
        sel.TimeSeconds = seconds;
        sel.OpenedAt = Clock.Now();
        return sel;
    }

    std::string Build(const EventSelection &sel, const std::string &guid = Guid1)
    {
        TGameFileSnapshot snapshot(*File);
        return BuildEvent(sel, Game, snapshot, guid, Clock);
    }
};
