// The .NET side of the save-file interop test, run with Mono.
//
//   GameModel.exe write-theirs FILE   progress with unusual values everywhere, for our game to load
//   GameModel.exe write-twin FILE     the values (and dictionary history) our test writes, for a byte compare
//   GameModel.exe write-odd FILE      values the game keeps as read: dates of every kind, a null name, "" twice
//   GameModel.exe check FILE          loads a file our game wrote and compares every field with the twin
//   GameModel.exe show FILE           prints every field
//
// The classes are those of the game's save file. They live in this program,
// which is built as GameModel.exe so that it writes the library name the game
// writes; when reading, a binder sends every "GameModel" library (whatever
// its version) to these classes.

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Settings {
  public float volume;
  public bool enableSoundFX;
}

[Serializable]
public class SkinSerializable {
  public int price;
  public bool isUnlocked;
  public bool isSelected;
  public string name;
}

[Serializable]
public class BackgroundSerializable {
  public int price;
  public bool isUnlocked;
  public bool isSelected;
  public string name;
}

[Serializable]
public class PickupSerializable {
  public string name;
  public int priceFrequency;
  public int pricePower;
  public bool upgradedFrequency;
  public bool upgradedPower;
}

[Serializable]
public class GameData {
  public int treats;
  public int highScore;
  public Settings settings;
  public SkinSerializable[] skins;
  public BackgroundSerializable[] backgrounds;
  public PickupSerializable[] pickups;
  public int selectedSkin;
  public int selectedBackground;
  public int spawnMode;
  public bool userIsOver13;
  public Dictionary<string, bool> musicPacks;
  public Dictionary<string, DateTime> friendsInvitedThisWeek;
  public int invitesSoFar;
  public bool hasAllUpgrades;
  public bool isFirstLaunch;
  public bool isTutorialOver;
  public int totalTreats;
  public bool shownFirst;
  public bool shownSecond;
  public bool shownThird;
  public bool shownFourth;
  public bool shownFifth;
  public bool shownSixth;
  public bool shownSeventh;
  public int totalGamesPlayed;
  public int gamesAfterFirstUnlock;
  public int gamesAfterSecondUnlock;
  public int gamesAfterThirdUnlock;
  public int gamesAfterFourthUnlock;
  public int gamesAfterFifthUnlock;
  public int gamesAfterSixthUnlock;
  public int gamesAfterSeventhUnlock;
  public int userDifficulty;
  public string leaderboardsName;
  public bool isOneHandControls;
  public bool isLeftHanded;
  public bool showArrowToPause;
}

sealed class GameModelBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (assemblyName.StartsWith("GameModel,")) return typeof(GameData).Assembly.GetType(typeName, true);
    return null;
  }
}

static class Peer {
  static BinaryFormatter Formatter() {
    var f = new BinaryFormatter();
    f.Binder = new GameModelBinder();
    return f;
  }

  static DateTime Local(int y, int mo, int d, int h, int mi, int s) {
    return new DateTime(y, mo, d, h, mi, s, DateTimeKind.Local);
  }

  static GameData Empty(int skins, int backgrounds, int pickups) {
    var g = new GameData();
    g.settings = new Settings();
    g.skins = new SkinSerializable[skins];
    for (int i = 0; i < skins; i++) g.skins[i] = new SkinSerializable();
    g.backgrounds = new BackgroundSerializable[backgrounds];
    for (int i = 0; i < backgrounds; i++) g.backgrounds[i] = new BackgroundSerializable();
    g.pickups = new PickupSerializable[pickups];
    for (int i = 0; i < pickups; i++) g.pickups[i] = new PickupSerializable();
    g.musicPacks = new Dictionary<string, bool> { { "calmMusic", false }, { "mediumMusic", true }, { "bouncyMusic", true } };
    g.friendsInvitedThisWeek = new Dictionary<string, DateTime>();
    g.leaderboardsName = "";
    return g;
  }

  // Unusual values everywhere, and catalogues of other lengths than the game's.
  // tests/data/interop_files_test.cpp expects exactly these.
  static GameData Theirs() {
    var g = Empty(7, 3, 15);
    g.treats = 123456;
    g.highScore = 7890;
    g.settings.volume = 42.5f;
    g.settings.enableSoundFX = false;
    for (int i = 0; i < 7; i++) {
      g.skins[i].isUnlocked = i % 2 == 0;
      g.skins[i].isSelected = i == 4;
    }
    g.backgrounds[0].isUnlocked = true;
    g.backgrounds[2].isUnlocked = true;
    g.backgrounds[2].isSelected = true;
    for (int i = 0; i < 15; i++) {
      g.pickups[i].upgradedFrequency = i % 3 == 0;
      g.pickups[i].upgradedPower = i % 4 == 1;
    }
    g.selectedSkin = 4;
    g.selectedBackground = 2;
    g.spawnMode = 1;
    g.userIsOver13 = true;
    g.musicPacks["calmMusic"] = true;
    g.musicPacks["bouncyMusic"] = false;
    g.musicPacks.Remove("mediumMusic");
    g.musicPacks.Add("extraMusic", false);
    g.musicPacks.Add("mediumMusic", true);  // the dictionary is full here and grows
    g.friendsInvitedThisWeek.Add("100001", Local(2024, 3, 30, 21, 15, 0));
    g.friendsInvitedThisWeek.Add("100002", Local(2025, 12, 31, 23, 59, 59));
    g.friendsInvitedThisWeek.Add("100003", Local(2026, 1, 1, 0, 0, 0).AddMilliseconds(500));
    g.friendsInvitedThisWeek.Remove("100002");
    g.friendsInvitedThisWeek.Add("100004", Local(2026, 2, 28, 6, 7, 8));  // takes the freed slot
    g.invitesSoFar = 3;
    g.hasAllUpgrades = true;
    g.isFirstLaunch = false;
    g.isTutorialOver = true;
    g.totalTreats = 654321;
    g.shownFirst = true;
    g.shownThird = true;
    g.shownFifth = true;
    g.shownSeventh = true;
    g.totalGamesPlayed = 77;
    g.gamesAfterFirstUnlock = 70;
    g.gamesAfterSecondUnlock = 60;
    g.gamesAfterThirdUnlock = 50;
    g.gamesAfterFourthUnlock = 40;
    g.gamesAfterFifthUnlock = 30;
    g.gamesAfterSixthUnlock = 20;
    g.gamesAfterSeventhUnlock = 10;
    g.userDifficulty = 4;
    g.leaderboardsName = "Sir Whiskers \u2713";
    g.isOneHandControls = true;
    g.isLeftHanded = true;
    g.showArrowToPause = true;
    return g;
  }

  // What our test writes through the game (catalogue of 6 skins, 4
  // backgrounds, 14 pickups), with the same dictionary history.
  static GameData Twin() {
    var g = Empty(6, 4, 14);
    g.treats = int.MaxValue;
    g.highScore = 999;
    g.settings.volume = 12.25f;
    g.settings.enableSoundFX = false;
    g.skins[0].isUnlocked = true;
    g.skins[0].isSelected = true;
    g.skins[3].isUnlocked = true;
    g.skins[3].isSelected = true;
    g.backgrounds[0].isUnlocked = true;
    g.backgrounds[0].isSelected = true;
    g.backgrounds[1].isUnlocked = true;
    g.pickups[0].upgradedFrequency = true;
    g.pickups[13].upgradedFrequency = true;
    g.pickups[13].upgradedPower = true;
    g.selectedSkin = 3;
    g.selectedBackground = 1;
    g.spawnMode = 2;
    g.userIsOver13 = true;
    g.musicPacks["calmMusic"] = true;
    g.musicPacks["mediumMusic"] = false;
    g.musicPacks.Remove("bouncyMusic");
    g.musicPacks.Add("bouncyMusic", true);
    g.friendsInvitedThisWeek.Add("friend-a", Local(2026, 6, 1, 12, 0, 0));
    g.friendsInvitedThisWeek.Add("friend-b", Local(2026, 5, 30, 8, 30, 15));
    g.friendsInvitedThisWeek.Clear();
    g.friendsInvitedThisWeek.Add("friend-c", Local(2026, 5, 31, 23, 0, 1));
    g.invitesSoFar = 1;
    g.hasAllUpgrades = false;
    g.isFirstLaunch = false;
    g.isTutorialOver = true;
    g.totalTreats = 5000;
    g.shownFirst = true;
    g.shownSecond = true;
    g.totalGamesPlayed = 12;
    g.gamesAfterFirstUnlock = 10;
    g.gamesAfterSecondUnlock = 8;
    g.userDifficulty = 2;
    g.leaderboardsName = "\u00dcn\u00efc\u00f8d\u00e9 cat";
    g.isOneHandControls = false;
    g.isLeftHanded = true;
    g.showArrowToPause = true;
    return g;
  }

  // Values the game does not use but must write back as read: dates in UTC
  // and of no kind, a null leaderboards name, and the one empty string of
  // .NET met in two places (a music pack and a friend).
  // tests/data/interop_files_test.cpp expects exactly these.
  static GameData Odd() {
    var g = Empty(6, 4, 14);
    g.musicPacks.Add("", true);
    g.friendsInvitedThisWeek.Add("utc", new DateTime(2026, 5, 31, 23, 0, 1, DateTimeKind.Utc));
    g.friendsInvitedThisWeek.Add("unspecified", new DateTime(2026, 5, 30, 8, 30, 15, DateTimeKind.Unspecified));
    g.friendsInvitedThisWeek.Add("", Local(2026, 6, 1, 12, 0, 0));
    g.leaderboardsName = null;
    return g;
  }

  static string Dict<V>(Dictionary<string, V> d, Func<V, string> show) {
    if (d == null) return "null";
    var info = new SerializationInfo(d.GetType(), new FormatterConverter());
    d.GetObjectData(info, new StreamingContext());
    var sb = new StringBuilder();
    sb.Append("Version=").Append(info.GetInt32("Version")).Append(" HashSize=").Append(info.GetInt32("HashSize"));
    sb.Append(" {");
    foreach (var kv in d) sb.Append(" ").Append(kv.Key).Append("=").Append(show(kv.Value));
    sb.Append(" }");
    return sb.ToString();
  }

  static string Date(DateTime t) {
    return t.ToString("yyyy-MM-ddTHH:mm:ss.fffffff") + " " + t.Kind;
  }

  // One line per field, in file order.
  static List<string> Describe(GameData g) {
    var lines = new List<string>();
    Action<string, object> add = (name, value) => lines.Add(name + " = " + value);
    add("treats", g.treats);
    add("highScore", g.highScore);
    add("settings", g.settings == null ? "null" : g.settings.volume.ToString("R") + " " + g.settings.enableSoundFX);
    for (int i = 0; i < g.skins.Length; i++) {
      var s = g.skins[i];
      add("skins[" + i + "]", s.price + " " + s.isUnlocked + " " + s.isSelected + " " + (s.name ?? "null"));
    }
    for (int i = 0; i < g.backgrounds.Length; i++) {
      var b = g.backgrounds[i];
      add("backgrounds[" + i + "]", b.price + " " + b.isUnlocked + " " + b.isSelected + " " + (b.name ?? "null"));
    }
    for (int i = 0; i < g.pickups.Length; i++) {
      var p = g.pickups[i];
      add("pickups[" + i + "]", (p.name ?? "null") + " " + p.priceFrequency + " " + p.pricePower + " " + p.upgradedFrequency + " " + p.upgradedPower);
    }
    add("selectedSkin", g.selectedSkin);
    add("selectedBackground", g.selectedBackground);
    add("spawnMode", g.spawnMode);
    add("userIsOver13", g.userIsOver13);
    add("musicPacks", Dict(g.musicPacks, v => v.ToString()));
    add("friendsInvitedThisWeek", Dict(g.friendsInvitedThisWeek, Date));
    add("invitesSoFar", g.invitesSoFar);
    add("hasAllUpgrades", g.hasAllUpgrades);
    add("isFirstLaunch", g.isFirstLaunch);
    add("isTutorialOver", g.isTutorialOver);
    add("totalTreats", g.totalTreats);
    add("shownFirst", g.shownFirst);
    add("shownSecond", g.shownSecond);
    add("shownThird", g.shownThird);
    add("shownFourth", g.shownFourth);
    add("shownFifth", g.shownFifth);
    add("shownSixth", g.shownSixth);
    add("shownSeventh", g.shownSeventh);
    add("totalGamesPlayed", g.totalGamesPlayed);
    add("gamesAfterFirstUnlock", g.gamesAfterFirstUnlock);
    add("gamesAfterSecondUnlock", g.gamesAfterSecondUnlock);
    add("gamesAfterThirdUnlock", g.gamesAfterThirdUnlock);
    add("gamesAfterFourthUnlock", g.gamesAfterFourthUnlock);
    add("gamesAfterFifthUnlock", g.gamesAfterFifthUnlock);
    add("gamesAfterSixthUnlock", g.gamesAfterSixthUnlock);
    add("gamesAfterSeventhUnlock", g.gamesAfterSeventhUnlock);
    add("userDifficulty", g.userDifficulty);
    add("leaderboardsName", g.leaderboardsName == null ? "null" : "\"" + g.leaderboardsName + "\"");
    add("isOneHandControls", g.isOneHandControls);
    add("isLeftHanded", g.isLeftHanded);
    add("showArrowToPause", g.showArrowToPause);
    return lines;
  }

  static void Write(GameData g, string file) {
    using (var s = File.Create(file)) Formatter().Serialize(s, g);
  }

  static GameData Read(string file) {
    using (var s = File.OpenRead(file)) return (GameData)Formatter().Deserialize(s);
  }

  static int Main(string[] args) {
    Console.OutputEncoding = new UTF8Encoding(false);
#if BENCH
    if (args.Length == 2 && args[0] == "bench") return Bench.Run(int.Parse(args[1]));
#endif
    if (args.Length != 2) {
      Console.Error.WriteLine("usage: GameModel.exe write-theirs|write-twin|write-odd|check|show FILE");
      return 2;
    }
    switch (args[0]) {
      case "write-theirs":
        Write(Theirs(), args[1]);
        return 0;
      case "write-twin":
        Write(Twin(), args[1]);
        return 0;
      case "write-odd":
        Write(Odd(), args[1]);
        return 0;
      case "show":
        foreach (var line in Describe(Read(args[1]))) Console.WriteLine(line);
        return 0;
      case "check": {
        List<string> got = Describe(Read(args[1]));
        List<string> want = Describe(Twin());
        int bad = 0;
        for (int i = 0; i < Math.Max(got.Count, want.Count); i++) {
          string g = i < got.Count ? got[i] : "(missing)";
          string w = i < want.Count ? want[i] : "(missing)";
          if (g == w) {
            Console.WriteLine("  same  " + g);
          } else {
            Console.WriteLine("  DIFF  " + g + "    expected " + w);
            bad++;
          }
        }
        Console.WriteLine(bad == 0 ? "every field as expected" : bad + " fields differ");
        return bad == 0 ? 0 : 1;
      }
    }
    Console.Error.WriteLine("unknown command " + args[0]);
    return 2;
  }
}
