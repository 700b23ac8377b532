// .NET's BinaryFormatter (Mono) on the same progress record that
// bench/save_bench.cpp measures: microseconds per serialize and deserialize.
// Built together with peer.cs, which holds the classes.

using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class Bench {
  static GameData Typical() {
    var g = new GameData();
    g.settings = new Settings { volume = 70, enableSoundFX = true };
    g.skins = new SkinSerializable[6];
    for (int i = 0; i < 6; i++) g.skins[i] = new SkinSerializable();
    g.skins[2].isUnlocked = true;
    g.backgrounds = new BackgroundSerializable[4];
    for (int i = 0; i < 4; i++) g.backgrounds[i] = new BackgroundSerializable();
    g.pickups = new PickupSerializable[14];
    for (int i = 0; i < 14; i++) g.pickups[i] = new PickupSerializable();
    g.musicPacks = new System.Collections.Generic.Dictionary<string, bool> { { "calmMusic", false }, { "mediumMusic", true }, { "bouncyMusic", true } };
    g.musicPacks["calmMusic"] = true;
    g.friendsInvitedThisWeek = new System.Collections.Generic.Dictionary<string, DateTime>();
    g.friendsInvitedThisWeek.Add("1234567890", new DateTime(2024, 3, 30, 21, 15, 0, DateTimeKind.Local));
    g.friendsInvitedThisWeek.Add("9876543210", new DateTime(2024, 7, 14, 8, 5, 9, DateTimeKind.Local));
    g.treats = 4200;
    g.highScore = 870;
    g.totalTreats = 15300;
    g.totalGamesPlayed = 40;
    g.leaderboardsName = "Whiskers";
    return g;
  }

  public static int Run(int rounds) {
    var f = new BinaryFormatter();
    var g = Typical();
    byte[] bytes = null;
    for (int i = 0; i < 2000; i++) {  // warm up the JIT
      var ms = new MemoryStream();
      f.Serialize(ms, g);
      bytes = ms.ToArray();
      f.Deserialize(new MemoryStream(bytes));
    }
    var sw = Stopwatch.StartNew();
    for (int i = 0; i < rounds; i++) {
      var ms = new MemoryStream();
      f.Serialize(ms, g);
    }
    double ser = sw.Elapsed.TotalMilliseconds * 1000 / rounds;
    sw.Restart();
    for (int i = 0; i < rounds; i++) f.Deserialize(new MemoryStream(bytes));
    double de = sw.Elapsed.TotalMilliseconds * 1000 / rounds;
    Console.WriteLine("mono BinaryFormatter, " + bytes.Length + " bytes: serialize " + ser.ToString("F1") + " us, deserialize " + de.ToString("F1") + " us");
    return 0;
  }
}
