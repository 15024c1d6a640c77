# 1 million calls of a function that the host registered (max, a built-in
# written in C, two arguments).
def main():
    total = 0
    for i in range(1, 1000001):
        total += max(i, 3)
    print(total)


main()
