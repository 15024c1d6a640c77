# An integer loop of 20 million iterations.
def main():
    s = 0
    for i in range(1, 20000001):
        s = s + i
    print(s)


main()
