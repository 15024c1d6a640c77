# The sieve of Eratosthenes up to 2 million, three times.
LIMIT = 2000000


def main():
    flags = [True] * (LIMIT + 1)
    count = 0
    for _ in range(3):
        for i in range(LIMIT + 1):
            flags[i] = True
        count = 0
        for i in range(2, LIMIT + 1):
            if flags[i]:
                count += 1
                j = i + i
                while j <= LIMIT:
                    flags[j] = False
                    j += i
    print(count)


main()
