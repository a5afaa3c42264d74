// The .NET side of the save-file interop tests and benchmark. Compiled at test time with mcs; the
// output file's name sets the assembly's simple name, which is the library name in the stream.
// Compiled with -define:WITHOUT_VEST its outfit lacks vestIndex, as a game before that category
// would; with -define:WITH_BAG it has a bagIndex more, as a later game's would.
//
//   write FILE N [CAPACITY [REMOVALS]]  list of N outfits made by Add (after new List(CAPACITY)
//                                       when given), then REMOVALS times RemoveAt(0)
//   read FILE                           prints "size capacity version", then one line per outfit
//   fields                              prints the outfit's field names, in the order of Sample
//   time N REPEATS                      prints median milliseconds "write read" and the byte count
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class Liora {
  [Serializable]
  public class OutfitData {
    public int hairIndex, clipsIndex, crownIndex, dressIndex, topIndex, skirtIndex, earIndex,
        fireIndex, jacketIndex, jacketUnderIndex, necIndex, shoesIndex, skinIndex;
#if !WITHOUT_VEST
    public int vestIndex;
#endif
#if WITH_BAG
    public int bagIndex;
#endif
    public int outfitIndex;
  }
}

public static class OutfitPeer {
  static readonly FieldInfo[] Fields = typeof(Liora.OutfitData).GetFields();

  // Must match SampleOutfits in the C++ tests: distinct, signed and wide values.
  static int Sample(int outfit, int field) {
    int value = (outfit * 15 + field) * 40503 - 7 * field * field - 1000;
    return field % 2 == 1 ? -value : value;
  }

  static List<Liora.OutfitData> Build(int count, int capacity) {
    var list = capacity >= 0 ? new List<Liora.OutfitData>(capacity) : new List<Liora.OutfitData>();
    for (int k = 0; k < count; k++) {
      var outfit = new Liora.OutfitData();
      for (int f = 0; f < Fields.Length; f++) Fields[f].SetValue(outfit, Sample(k, f));
      list.Add(outfit);
    }
    return list;
  }

  static int Version(List<Liora.OutfitData> list) {
    var field = typeof(List<Liora.OutfitData>).GetField(
        "_version", BindingFlags.NonPublic | BindingFlags.Instance);
    return (int)field.GetValue(list);
  }

  static double Median(List<double> values) {
    values.Sort();
    return values[values.Count / 2];
  }

  public static int Main(string[] args) {
    var formatter = new BinaryFormatter();
    if (args.Length >= 3 && args[0] == "write") {
      var list = Build(int.Parse(args[2]), args.Length >= 4 ? int.Parse(args[3]) : -1);
      int removals = args.Length >= 5 ? int.Parse(args[4]) : 0;
      for (int i = 0; i < removals; i++) list.RemoveAt(0);
      using (var file = File.Create(args[1])) formatter.Serialize(file, list);
      return 0;
    }
    if (args.Length == 2 && args[0] == "read") {
      List<Liora.OutfitData> list;
      using (var file = File.OpenRead(args[1]))
        list = (List<Liora.OutfitData>)formatter.Deserialize(file);
      var output = new System.Text.StringBuilder();
      output.AppendFormat("{0} {1} {2}\n", list.Count, list.Capacity, Version(list));
      foreach (var outfit in list) {
        for (int f = 0; f < Fields.Length; f++) {
          if (f > 0) output.Append(' ');
          output.Append((int)Fields[f].GetValue(outfit));
        }
        output.Append('\n');
      }
      Console.Out.Write(output.ToString());
      return 0;
    }
    if (args.Length == 1 && args[0] == "fields") {
      var names = new List<string>();
      foreach (var field in Fields) names.Add(field.Name);
      Console.Out.WriteLine(string.Join(" ", names));
      return 0;
    }
    if (args.Length == 3 && args[0] == "time") {
      var list = Build(int.Parse(args[1]), -1);
      int repeats = int.Parse(args[2]);
      var writes = new List<double>();
      var reads = new List<double>();
      byte[] bytes = null;
      for (int r = 0; r < repeats; r++) {
        var clock = Stopwatch.StartNew();
        var memory = new MemoryStream();
        formatter.Serialize(memory, list);
        bytes = memory.ToArray();
        writes.Add(clock.Elapsed.TotalMilliseconds);
        clock.Restart();
        var back = (List<Liora.OutfitData>)formatter.Deserialize(new MemoryStream(bytes));
        reads.Add(clock.Elapsed.TotalMilliseconds);
        if (back.Count != list.Count) return 2;
      }
      Console.Out.WriteLine("{0} {1} {2}", Median(writes).ToString("R"), Median(reads).ToString("R"),
                            bytes.Length);
      return 0;
    }
    Console.Error.WriteLine(
        "usage: write FILE N [CAPACITY [REMOVALS]] | read FILE | fields | time N REPEATS");
    return 1;
  }
}
