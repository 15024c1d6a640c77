# An integer loop of 20 million iterations with a multiplication and a
# remainder in its body.
def main():
    s = 0
    for i in range(1, 20000001):
        s = (s + i * 7) % 1000003
    print(s)


main()
