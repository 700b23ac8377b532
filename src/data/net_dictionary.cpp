/*
 * Picks the capacities a NetDictionary reports: the first table entry that is large enough or,
 * past the table's end, an odd prime found by trial division. A dictionary takes primeAtLeast(0),
 * which is 3, for its first entry and calls expandPrime each time its slots are full.
 */
#include "data/net_dictionary.h"

#include <cmath>

namespace pv::netdict {

namespace {
// The system library's table of capacities.
constexpr int primes[] = {3,       7,       11,      17,      23,      29,      37,      47,      59,
                          71,      89,      107,     131,     163,     197,     239,     293,     353,
                          431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
                          2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
                          12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
                          62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
                          324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
                          1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool isPrime(int n) {
  if (n < 2) return false;
  if (n % 2 == 0) return n == 2;
  for (int d = 3; static_cast<long long>(d) * d <= n; d += 2)
    if (n % d == 0) return false;
  return true;
}
}  // namespace

int primeAtLeast(int min) {
  for (int p : primes)
    if (p >= min) return p;
  // Reached only when min is above 7199369. min | 1 makes an even start odd, so steps of 2 test
  // odd numbers only.
  for (int n = min | 1; n < 0x7FFFFFFF; n += 2)
    if (isPrime(n) && (n - 1) % 101 != 0) return n;
  return min;
}

int expandPrime(int old) {
  constexpr int maxPrimeArrayLength = 0x7FEFFFFD;
  // Doubled in 64 bits because 2 * old can overflow an int. A full 3 wants 6 and gets 7; a full 7
  // wants 14 and gets 17.
  long long wanted = 2LL * old;
  if (wanted > maxPrimeArrayLength && maxPrimeArrayLength > old) return maxPrimeArrayLength;
  if (wanted > maxPrimeArrayLength) return old;
  return primeAtLeast(static_cast<int>(wanted));
}

}  // namespace pv::netdict
