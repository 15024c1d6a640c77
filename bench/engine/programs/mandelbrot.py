# A 200 x 200 Mandelbrot set with at most 100 iterations a point: floating
# point arithmetic. Prints how many points stay in the set.
def main():
    inside = 0
    for y in range(200):
        for x in range(200):
            cr = x * 3.0 / 200 - 2.0
            ci = y * 3.0 / 200 - 1.5
            zr = zi = 0.0
            k = 0
            while k < 100 and zr * zr + zi * zi <= 4.0:
                t = zr * zr - zi * zi + cr
                zi = 2.0 * zr * zi + ci
                zr = t
                k += 1
            if k == 100:
                inside += 1
    print(inside)


main()
